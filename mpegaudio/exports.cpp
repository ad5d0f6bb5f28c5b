// The 19 functions of mpegdll.h over the library's one player. Names are
// plain (no decoration): on 32-bit Windows the library is linked with
// --kill-at, and elsewhere the calling convention adds none.
#include "mpegaudio/mpegdll.h"
#include "mpegaudio/player.h"

#ifdef _WIN32
// extern "C" keeps the C names unmangled, and dllexport puts each function in the DLL's export
// table.
#define MPEGDLL_EXPORT extern "C" __declspec(dllexport)
#else
// Default visibility puts each function in the shared library's dynamic symbols.
#define MPEGDLL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Never destroyed: at process exit its thread may still be playing.
mpegaudio::Player& ThePlayer() {
  // A function-local static is set up once even when first calls race, so every export shares one
  // player.
  static mpegaudio::Player& player = *new mpegaudio::Player;
  return player;
}

}  // namespace

// init passes the player's own result through instead of LastError.
MPEGDLL_EXPORT int32_t MPEGDLL_CALL init() { return ThePlayer().Init(); }

// Always 0, whatever Deinit did.
MPEGDLL_EXPORT int32_t MPEGDLL_CALL deinit() {
  ThePlayer().Deinit();
  return 0;
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL Open(const char* fileName, int32_t mode,
                                         mpegdll::OpenStreamProc openStream,
                                         mpegdll::CloseStreamProc closeStream,
                                         mpegdll::RestartStreamProc restartStream,
                                         mpegdll::ReadStreamProc readStream,
                                         mpegdll::SeekStreamProc seekStream,
                                         mpegdll::GetStreamSizeProc getStreamSize, void* context) {
  // The six callbacks and context are packed, in the order Open takes them, into one braced value
  // for Player::Open.
  ThePlayer().Open(
      fileName, mode,
      {openStream, closeStream, restartStream, readStream, seekStream, getStreamSize, context});
  return ThePlayer().LastError();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL Pause(int32_t flag) {
  ThePlayer().Pause(flag);
  return ThePlayer().LastError();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL Restart() {
  ThePlayer().Restart();
  return ThePlayer().LastError();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL Stop() {
  ThePlayer().Stop();
  return ThePlayer().LastError();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL SetPriority(int32_t priority) {
  ThePlayer().SetPriority(priority);
  return ThePlayer().LastError();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL SetOutputDevice(int32_t device, const char* outFileName) {
  ThePlayer().SetOutputDevice(device, outFileName);
  return ThePlayer().LastError();
}

// Play's result is the player's return value, and endReached goes to the player as given.
MPEGDLL_EXPORT int32_t MPEGDLL_CALL Play(int32_t startMs, int32_t endMs, uint8_t* endReached) {
  return ThePlayer().Play(startMs, endMs, endReached);
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL Close() {
  ThePlayer().Close();
  return ThePlayer().LastError();
}

// The getters return values directly and leave the error code as it is.
MPEGDLL_EXPORT int32_t MPEGDLL_CALL GetFrequency() { return ThePlayer().GetFrequency(); }
MPEGDLL_EXPORT int32_t MPEGDLL_CALL GetBitrate() { return ThePlayer().GetBitrate(); }
MPEGDLL_EXPORT int32_t MPEGDLL_CALL GetLayer() { return ThePlayer().GetLayer(); }

// The error code is cleared here, before the mode is read, as the contract asks of every call
// except init, deinit and LastError.
MPEGDLL_EXPORT int32_t MPEGDLL_CALL GetPlayerMode() {
  ThePlayer().ClearError();
  return ThePlayer().GetPlayerMode();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL GetCurrentPos() { return ThePlayer().GetCurrentPos(); }
MPEGDLL_EXPORT int32_t MPEGDLL_CALL GetLength() { return ThePlayer().GetLength(); }

MPEGDLL_EXPORT int32_t MPEGDLL_CALL ResetPlayerMode() {
  ThePlayer().ResetPlayerMode();
  return ThePlayer().LastError();
}

MPEGDLL_EXPORT int32_t MPEGDLL_CALL Seek(int32_t positionMs) {
  ThePlayer().Seek(positionMs);
  return ThePlayer().LastError();
}

// Reads the code without clearing it.
MPEGDLL_EXPORT int32_t MPEGDLL_CALL LastError() { return ThePlayer().LastError(); }
