// Holds a file the way another program might while the saver wants to
// write it: hold_file PATH HOW SECONDS, HOW one of
//   share-none  opened for reading and writing, sharing nothing
//   lock        opened sharing everything (read, write, delete), with an
//               exclusive LockFileEx over all of its bytes
// Prints "held" once it holds the file; exit code 1 when it cannot.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const bool lock = std::strcmp(argv[2], "lock") == 0;
  if (!lock && std::strcmp(argv[2], "share-none") != 0) return 2;
  const DWORD share = lock ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : 0;
  HANDLE h = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  OVERLAPPED at = {};
  if (lock && !LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                          MAXDWORD, &at))
    return 1;
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(static_cast<DWORD>(std::atoi(argv[3])) * 1000);
  CloseHandle(h);
  return 0;
}
