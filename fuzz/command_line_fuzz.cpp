// libFuzzer target: the whole start-up as the operating system drives it,
// from a raw command line (split as the platform splits it) through the
// mode dispatch, against a host that records what it is asked to do. The
// first byte says whether another copy is running. Whatever the line
// holds, the start-up ends with 0, loads the settings once before anything
// is shown, and opens exactly the one window (or password dialog) that the
// mode it chose calls for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/startup.h"
#include "fuzz_checks.h"

namespace {

using orbel::TSaverMode;
using orbel::WindowHandle;
using orbel::fuzz::Check;

class RecordingHost final : public orbel::StartupHost {
 public:
  explicit RecordingHost(bool running) : running_(running) {}
  bool MutexAlreadyExisted(const char*) override { return running_; }
  WindowHandle ForegroundWindow() override { return 77; }
  void LoadSettings() override { calls.push_back("load"); }
  int32_t ChangePassword(WindowHandle owner) override {
    calls.push_back("password");
    Check(owner != 0);
    return 0;
  }
  void RunMainForm(TSaverMode mode) override {
    calls.push_back("form");
    formMode = mode;
  }
  void SetForegroundWindow(WindowHandle window) override {
    calls.push_back("foreground");
    Check(window == 77);
  }

  std::vector<std::string> calls;
  TSaverMode formMode = TSaverMode::smSettings;

 private:
  bool running_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> args = orbel::SplitCommandLine(line);
  for (const std::string& a : args) Check(a.find('"') == std::string::npos);
  if (!args.empty()) args.erase(args.begin());  // the program's name

  RecordingHost host(data[0] & 1);
  orbel::StartupState state;
  Check(orbel::RunSaver(args, host, state) == 0);
  if (data[0] & 1) {
    Check(host.calls.empty());
    return 0;
  }
  Check(!host.calls.empty() && host.calls[0] == "load");
  const TSaverMode mode = state.SaverMode;
  const bool withWindow = mode == TSaverMode::smPreview || mode == TSaverMode::smChangePassword;
  Check(withWindow || state.ParentWindow == 0);
  Check(mode == TSaverMode::smFullScreen || state.PreviousForegroundWindow == 0);
  if (args.empty() || args[0].size() < 2) Check(mode == TSaverMode::smSettings);
  if (mode == TSaverMode::smChangePassword && state.ParentWindow != 0) {
    Check(host.calls == std::vector<std::string>{"load", "password"});
    return 0;
  }
  Check(host.calls.size() >= 2 && host.calls[1] == "form" && host.formMode == mode);
  Check(host.calls.size() == (mode == TSaverMode::smFullScreen ? 3u : 2u));
  return 0;
}
