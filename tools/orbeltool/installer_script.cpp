/*
 * Builds the installer script text and the list of files to stage beside it. MakeInstallerScript
 * gives the engine and each support file a short fixed name. It writes NSIS lines that create the
 * needed folders, install the files and later remove them, and adds lines for mpegdll.dll when the
 * plan has one. Fill then puts the lines and names into the template's %%NAME%% tokens in a single
 * pass.
 */
#include "installer_script.h"

#include <cstdio>
#include <map>
#include <set>
#include <string_view>

#include "installer_template.h"
#include "pack_names.h"

namespace orbeltool {

namespace {

// One pass over the template: a value is never searched for tokens, so no
// name or text can bring one in.
std::string Fill(std::string_view text, const std::map<std::string, std::string>& values) {
  std::string out;
  size_t at = 0;
  while (true) {
    // A token is the text between two %% marks. The closing search starts after the opening pair,
    // so %%%% names the empty key.
    const size_t open = text.find("%%", at);
    const size_t close = open == std::string_view::npos ? open : text.find("%%", open + 2);
    if (close == std::string_view::npos) break;
    const auto it = values.find(std::string(text.substr(open + 2, close - open - 2)));
    // An unknown name leaves the opening %% as text, and the search resumes at its end, so the
    // closing %% can open the next token. In 50%% off %%NAME%%, the first pair is copied and NAME
    // is still filled.
    if (it == values.end()) {
      out += text.substr(at, open + 2 - at);
      at = open + 2;
      continue;
    }
    out += text.substr(at, open - at);
    out += it->second;
    at = close + 2;
  }
  out += text.substr(at);
  return out;
}

}  // namespace

InstallerScript MakeInstallerScript(const PackPlan& plan, uint64_t totalBytes) {
  InstallerScript out;
  out.Files.push_back({plan.Engine, "engine.scr"});

  std::string supportFiles, uninstallSupport;
  // A std::set sorts the folders so that a parent, being a prefix, comes before its children, and
  // holds each folder once.
  std::set<std::string> folders;
  for (size_t i = 0; i < plan.Support.size(); ++i) {
    const PackFile& f = plan.Support[i];
    char staged[32];
    // Staged names run file0001, file0002 and so on in plan order; 32 bytes hold the prefix and
    // any size_t value.
    std::snprintf(staged, sizeof staged, "file%04zu", i + 1);
    out.Files.push_back({f.Source, staged});
    // Only the part before the last backslash is a folder; a target without a backslash goes
    // straight into $INSTDIR.
    const size_t slash = f.Target.rfind('\\');
    if (slash != std::string::npos) folders.insert(f.Target.substr(0, slash));
    supportFiles += "  File \"/oname=" + ScriptString(f.Target) + "\" \"" + staged + "\"\n";
    uninstallSupport += "  Delete \"$INSTDIR\\" + ScriptString(f.Target) + "\"\n";
  }
  std::string makeFolders;
  for (const std::string& folder : folders)
    makeFolders += "  CreateDirectory \"$INSTDIR\\" + ScriptString(folder) + "\"\n";
  // Deepest first, and only when empty: a file someone else put there stays.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    uninstallSupport += "  RMDir \"$INSTDIR\\" + ScriptString(*it) + "\"\n";

  std::string mpegdll;
  if (!plan.Mpegdll.empty()) {
    out.Files.push_back({plan.Mpegdll, "mpegdll.dll"});
    // The library may be another saver's: one already there stays as it is
    // (same contract), and stays when this saver goes.
    mpegdll =
        "  ReadRegDWORD $0 HKLM \"${UNINSTALL_KEY}\" \"OwnMpegdll\"\n"
        "  ${If} ${FileExists} \"$SYSDIR\\mpegdll.dll\"\n"
        "  ${AndIf} $0 != 1\n"
        "  ${Else}\n"
        "    File \"/oname=mpegdll.dll\" \"mpegdll.dll\"\n"
        "    WriteRegDWORD HKLM \"${UNINSTALL_KEY}\" \"OwnMpegdll\" 1\n"
        "  ${EndIf}";
  }

  const bool bits64 = plan.Bits == EngineBits::k64;
  // Every name passes through ScriptString before it lands inside a quoted script string. SIZE_KB
  // rounds up to whole kilobytes: 1 byte gives 1, 1024 gives 1, and 1025 gives 2.
  out.Text =
      Fill(kInstallerTemplate, {{"SUPPORT_FILES", makeFolders + supportFiles},
                                {"UNINSTALL_SUPPORT", uninstallSupport},
                                {"MPEGDLL", mpegdll},
                                {"BITS", bits64 ? "64" : "32"},
                                {"PROGRAM_FILES", bits64 ? "$PROGRAMFILES64" : "$PROGRAMFILES"},
                                {"SIZE_KB", std::to_string((totalBytes + 1023) / 1024)},
                                {"DISPLAY", ScriptString(plan.DisplayName)},
                                {"PUBLISHER", ScriptString(plan.Publisher)},
                                {"NAME", ScriptString(plan.Name)}});
  return out;
}

}  // namespace orbeltool
