// A stand-in for mpegdll.dll that the fault tests put beside a saver in
// place of ours, to see that the music gives up silently on a library it
// cannot use. Built twice (tests/win32/CMakeLists.txt):
//
// - FAKE_MPEGDLL_WITHOUT_SEEK: every export but "Seek", 18 of the 19; the
//   player must refuse it before calling anything;
// - otherwise all 19, with an "init" that fails (LastError says the
//   decoder could not be set up); the player must call nothing after it.
//
// When ORBEL_TEST_MPEGDLL_LOG names a file, loading the library appends
// "loaded" to it and every call its export's name, so the test sees that
// the saver really loaded this library and what it called.
#include <windows.h>

#include <cstdio>

#include "mpegaudio/mpegdll.h"

namespace {

void Log(const char* what) {
  char path[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableA("ORBEL_TEST_MPEGDLL_LOG", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) Log("loaded");
  return TRUE;
}

#define FAKE_EXPORT extern "C" __declspec(dllexport) int32_t MPEGDLL_CALL
// Every call but init fails as "incorrect mode": nothing can be played.
#define FAKE_CALL(name, ...)        \
  FAKE_EXPORT name(__VA_ARGS__) {   \
    Log(#name);                     \
    return mpegdll::kIncorrectMode; \
  }

FAKE_EXPORT init() {
  Log("init");
#ifdef FAKE_MPEGDLL_WITHOUT_SEEK
  return 1;
#else
  return 0;
#endif
}

FAKE_EXPORT LastError() {
  Log("LastError");
  return mpegdll::kDecoderError;
}

FAKE_CALL(deinit)
FAKE_CALL(Open, const char*, int32_t, mpegdll::OpenStreamProc, mpegdll::CloseStreamProc,
          mpegdll::RestartStreamProc, mpegdll::ReadStreamProc, mpegdll::SeekStreamProc,
          mpegdll::GetStreamSizeProc, void*)
FAKE_CALL(Pause, int32_t)
FAKE_CALL(Restart)
FAKE_CALL(Stop)
FAKE_CALL(SetPriority, int32_t)
FAKE_CALL(SetOutputDevice, int32_t, const char*)
FAKE_CALL(Play, int32_t, int32_t, uint8_t*)
FAKE_CALL(Close)
FAKE_CALL(GetFrequency)
FAKE_CALL(GetBitrate)
FAKE_CALL(GetLayer)
FAKE_CALL(GetPlayerMode)
FAKE_CALL(GetCurrentPos)
FAKE_CALL(GetLength)
FAKE_CALL(ResetPlayerMode)
#ifndef FAKE_MPEGDLL_WITHOUT_SEEK
FAKE_CALL(Seek, int32_t)
#endif
