// A screen-saver password module for the end-to-end tests, built as
// PASSWORD.CPL and placed in the Wine prefix's system folder, where the
// full-screen show looks for it when "ScreenSaveUsePassword" is set.
//
// VerifyScreenSavePwd(window) asks no one: it accepts when the file that
// the environment variable ORBEL_TEST_PASSWORD names begins with "accept",
// and refuses otherwise (no variable, no file, any other text). The file is
// read at every call, so a test changes the answer while a saver runs.
// When ORBEL_TEST_PASSWORD_LOG
// names a file, every call appends one line to it: "VerifyScreenSavePwd",
// the caption of the window it was given and the answer, so a test sees
// that the module was asked, how often, and for which window.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

bool Accepts() {
  char path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("ORBEL_TEST_PASSWORD", path, sizeof path);
  if (n == 0 || n >= sizeof path) return false;
  char answer[8] = {};
  FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  const size_t got = std::fread(answer, 1, 6, f);
  std::fclose(f);
  return got == 6 && std::strncmp(answer, "accept", 6) == 0;
}

void Log(HWND window, bool accepted) {
  char path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("ORBEL_TEST_PASSWORD_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  char caption[256] = {};
  if (window) GetWindowTextA(window, caption, sizeof caption);
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "VerifyScreenSavePwd window=\"%s\" answer=%s\n", caption,
                 accepted ? "accept" : "refuse");
    std::fclose(f);
  }
}

}  // namespace

// The system's calling convention for this export; the name is exported
// undecorated (see the build's --kill-at).
extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window) {
  const bool accepted = Accepts();
  Log(window, accepted);
  return accepted ? TRUE : FALSE;
}
