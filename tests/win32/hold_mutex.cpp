// Holds a named mutex for a while, standing in for another running saver:
// hold_mutex NAME SECONDS. Prints "held" once the mutex exists.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  HANDLE h = CreateMutexA(nullptr, FALSE, argv[1]);
  if (!h) return 1;
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::atoi(argv[2])) * 1000);
  CloseHandle(h);
  return 0;
}
