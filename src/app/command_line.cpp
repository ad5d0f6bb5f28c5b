/*
 * Turns the saver's command line into a StartupState. SplitCommandLine breaks the raw line into
 * words with the program name first, and the caller passes ParseCommandLine only the words after
 * it. ParseCommandLine reads the mode letter and window handle from those words, starting from the
 * settings mode.
 */
#include "app/command_line.h"

#include "base/str_to_int.h"

namespace orbel {

StartupState Startup;

const char* SaverModeName(TSaverMode m) {
  switch (m) {
    case TSaverMode::smSettings: return "smSettings";
    case TSaverMode::smFullScreen: return "smFullScreen";
    case TSaverMode::smPreview: return "smPreview";
    case TSaverMode::smChangePassword: return "smChangePassword";
  }
  // Reached only for a value outside the four listed enumerators, such as a cast integer.
  return "?";
}

void ReadWindowHandle(const std::string& text, StartupState& state) {
  state.ParentWindow = StrToIntDef(text, 0);
}

void ParseCommandLine(const std::vector<std::string>& args, StartupState& state,
                      const std::function<WindowHandle()>& foreground) {
  state.SaverMode = TSaverMode::smSettings;
  if (args.empty()) return;
  const std::string& first = args[0];
  if (first.size() < 2) return;  // no mode character after the dropped one
  char c = first[1];
  // ASCII upper-casing, so "/p" and "/P" pick the same mode.
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  switch (c) {
    case 'A':
      // Without a handle the settings mode set above stays: "/a" alone opens settings.
      if (args.size() >= 2) {
        state.SaverMode = TSaverMode::smChangePassword;
        ReadWindowHandle(args[1], state);
      }
      break;
    case 'C': state.SaverMode = TSaverMode::smSettings; break;
    case 'P':
      if (args.size() >= 2) {
        state.SaverMode = TSaverMode::smPreview;
        ReadWindowHandle(args[1], state);
      }
      break;
    // Any other letter, such as 'S' from "/s", means full screen.
    default:
      state.SaverMode = TSaverMode::smFullScreen;
      state.PreviousForegroundWindow = foreground ? foreground() : 0;
      break;
  }
}

}  // namespace orbel

namespace orbel {

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  const size_t n = line.size();
  while (true) {
    while (i < n && static_cast<unsigned char>(line[i]) <= ' ') ++i;
    if (i >= n) break;
    std::string arg;
    // A quote in mid-word continues the word: a"b c"d gives the one argument "ab cd", and an
    // unclosed quote takes the rest of the line.
    while (i<n&& static_cast<unsigned char>(line[i])> ' ') {
      if (line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') arg += line[i++];
        if (i < n) ++i;  // closing quote
      } else {
        arg += line[i++];
      }
    }
    out.push_back(std::move(arg));
  }
  return out;
}

}  // namespace orbel
