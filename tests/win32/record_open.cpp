// record_open FILE ARGS...: appends its arguments after FILE, as one line,
// to FILE. Registered in a test prefix as the handler of web and mail
// addresses, it shows what the settings dialog asked the shell to open.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  FILE* f = _wfopen(argv[1], L"ab");
  if (!f) return 1;
  for (int i = 2; i < argc; ++i) {
    char text[2048];
    const int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, text, sizeof text, nullptr, nullptr);
    std::fprintf(f, "%s%s", i > 2 ? " " : "", n > 0 ? text : "");
  }
  std::fprintf(f, "\n");
  std::fclose(f);
  return 0;
}
