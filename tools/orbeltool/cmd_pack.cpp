// orbeltool pack SAVER_FOLDER OUTDIR: a Windows installer for the saver
// (OUTDIR/NAME-setup.exe, made by makensis from our script template) and
// OUTDIR/NAME.zip holding the same files. Both are made in a folder of
// their own inside OUTDIR and only then put in place, so a failed pack
// leaves what OUTDIR held before.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "command.h"
#include "installer_script.h"
#include "pack_plan.h"
#include "zip_writer.h"

namespace orbeltool {

namespace {

namespace fs = std::filesystem;

// The stream is closed before its state is checked, so an error while flushing on close also makes
// this return false.
bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  out.close();
  return out.good();
}

// A file that cannot be opened reads as an empty string. Callers get bytes only, with no error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Runs makensis on the script in folder, its messages going to err; the
// program is found on PATH, or where ORBEL_MAKENSIS says.
orbel::Result<void> RunMakensis(const fs::path& folder, const fs::path& log) {
  const char* env = std::getenv("ORBEL_MAKENSIS");
  const std::string program = env && *env ? env : "makensis";
  const pid_t pid = fork();
  if (pid < 0) return orbel::Error{"cannot start makensis"};
  // In the child, chdir makes installer.nsi and the staged names resolve inside the stage folder.
  // Stdout is reopened on the log and stderr is duplicated onto it, so all of makensis's messages
  // land in one file. Any setup or exec failure exits with 127.
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    std::FILE* out = std::freopen(log.c_str(), "w", stdout);
    if (!out || dup2(fileno(stdout), 2) < 0) _exit(127);
    execlp(program.c_str(), program.c_str(), "-V2", "-INPUTCHARSET", "UTF8", "installer.nsi",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt waitpid with EINTR. The wait is retried so the child's exit status is
  // still collected.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return orbel::Error{"lost makensis"};
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
  // The child uses 127 for an exec or setup failure, so this exit code is read as makensis being
  // absent.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
    return orbel::Error{"cannot run " + program + " (install NSIS: the nsis package)"};
  // Any other exit or a signal: the log makensis wrote is shown as the reason.
  return orbel::Error{"makensis failed:\n" + ReadFile(log.string())};
}

// Order matters here: staged copies, settings.002 and installer.nsi, then makensis, then the zip.
// Every failure returns before OUTDIR is touched. The total starts at the settings' size and grows
// by each zipped file's size; the script is given this sum.
orbel::Result<void> Pack(const PackPlan& plan, const fs::path& outdir, const fs::path& stage) {
  std::vector<ZipEntry> zip;
  uint64_t total = plan.Settings.size();
  auto addZip = [&](std::string name, const std::string& source) {
    std::string bytes = ReadFile(source);
    total += bytes.size();
    // Zip entries use forward slashes, so a target such as a\b becomes a/b inside the archive.
    std::replace(name.begin(), name.end(), '\\', '/');
    zip.push_back({std::move(name), std::move(bytes)});
  };
  addZip(plan.Name + ".scr", plan.Engine);
  zip.push_back({plan.Name + ".002", plan.Settings});
  if (!plan.Mpegdll.empty()) addZip("mpegdll.dll", plan.Mpegdll);
  for (const PackFile& f : plan.Support) addZip(f.Target, f.Source);

  const InstallerScript script = MakeInstallerScript(plan, total);
  std::error_code ec;
  for (const StagedFile& f : script.Files) {
    fs::copy_file(f.Source, stage / f.Staged, ec);
    if (ec) return orbel::Error{"cannot copy " + f.Source + ": " + ec.message()};
  }
  if (!WriteFile(stage / "settings.002", plan.Settings) ||
      !WriteFile(stage / "installer.nsi", script.Text))
    return orbel::Error{"cannot write in " + stage.string()};
  if (orbel::Result<void> ok = RunMakensis(stage, stage / "makensis.log"); !ok) return ok;

  orbel::Result<std::string> archive = ZipArchive(zip);
  if (!archive) return archive.Failure();
  if (!WriteFile(stage / "saver.zip", *archive))
    return orbel::Error{"cannot write " + (stage / "saver.zip").string()};

  // Both are complete before either replaces a file of OUTDIR.
  fs::rename(stage / "package.exe", outdir / (plan.Name + "-setup.exe"), ec);
  // The zip is moved only when the installer's rename succeeded. Either failure leaves ec set for
  // the check below.
  if (!ec) fs::rename(stage / "saver.zip", outdir / (plan.Name + ".zip"), ec);
  if (ec) return orbel::Error{"cannot put the results in " + outdir.string() + ": " + ec.message()};
  return {};
}

int RunPack(const std::vector<std::string>& args) {
  if (args.size() != 2) return UsageError("pack needs a saver folder and an output folder");
  orbel::Result<PackPlan> plan = PlanPack(args[0]);
  if (!plan) return UsageError("pack: " + plan.Message());
  std::error_code ec;
  const fs::path outdir = fs::absolute(args[1], ec);
  fs::create_directories(outdir, ec);
  // ec may come from absolute or from create_directories, and either one counts as not made.
  if (ec || !fs::is_directory(outdir))
    return UsageError("pack: cannot make the output folder " + args[1]);

  // mkdtemp fills in the XXXXXX in place. Staging inside OUTDIR keeps the final renames on one
  // file system, where rename does not fail with a cross-device error.
  std::string pattern = (outdir / ".pack-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::cerr << "orbeltool: pack: cannot write in " << outdir.string() << "\n";
    return kExitFailure;
  }
  const fs::path stage = pattern;
  const orbel::Result<void> packed = Pack(*plan, outdir, stage);
  // The stage is removed on success as well. By then the two results have been moved out of it,
  // leaving only staged inputs and the log.
  fs::remove_all(stage, ec);
  if (!packed) {
    std::cerr << "orbeltool: pack: " << packed.Message() << "\n";
    return kExitFailure;
  }
  // Notes from planning are printed only after a successful pack.
  for (const std::string& note : plan->Notes) std::cerr << "orbeltool: pack: " << note << "\n";
  std::cout << (outdir / (plan->Name + "-setup.exe")).string() << "\n"
            << (outdir / (plan->Name + ".zip")).string() << "\n";
  return kExitOk;
}

const CommandRegistration kPack({"pack",
                                 "pack SAVER_FOLDER OUTDIR   a Windows installer "
                                 "OUTDIR/NAME-setup.exe (NSIS) and OUTDIR/NAME.zip",
                                 RunPack});

}  // namespace
}  // namespace orbeltool
