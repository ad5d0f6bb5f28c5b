// The contract of mpegdll, the MPEG audio library the MPEG audio player
// (TMPEGPlayer) loads at run time: 19 functions under plain names, one
// player per process, every argument and result 32 bits wide (addresses
// are the platform's own width, so 64 bits on x86_64).
//
// Calling convention: __stdcall on 32-bit x86 Windows (the callee clears
// the stack, the names carry no decoration: the library is linked with
// --kill-at), the platform's only convention everywhere else. The stream
// callbacks that the caller hands to Open use the same convention.
//
// Positions and lengths are milliseconds. Every call except init, deinit
// and LastError clears the error code first and sets it when it fails;
// LastError returns it. The library plays on a thread of its own and writes
// a non-zero byte to the flag that Play was given once the stream has been
// played (or written) to its end.
#pragma once

#include <cstdint>

#if defined(_WIN32) && defined(__i386__)
#define MPEGDLL_CALL __stdcall
#else
#define MPEGDLL_CALL
#endif

namespace mpegdll {

// LastError's codes.
enum ErrorCode : int32_t {
  kNoError = 0,
  kDecoderError = 1,       // the decoder could not be set up or failed
  kIncorrectMode = 2,      // the call does not fit the player's mode
  kInputError = 3,         // the stream cannot be opened or read, or holds no frame
  kNotSeekable = 4,        // Restart or Seek on a stream that cannot go back
  kOutputDeviceError = 5,  // the sound device or the output file cannot be used
};

// GetPlayerMode's answers.
enum PlayerMode : int32_t {
  kModeClosed = 0,   // no stream open
  kModeStopped = 1,  // a stream is open and not playing
  kModePaused = 2,
  kModePlaying = 3,
  kModeEnded = 4,  // played to its end; Restart plays it again
};

// SetOutputDevice's devices.
enum OutputDevice : int32_t {
  kWaveMapper = 0,  // the system's default sound output
  kPcmFile = 2,     // 16-bit PCM written as a WAV file to the given name
};

// Open's modes.
enum OpenMode : int32_t { kFileMode = 0, kStreamMode = 1 };

// Pause's flag.
enum PauseFlag : int32_t { kPause = 0, kResume = 1 };

// The stream callbacks, in the order Open takes them. Each gets Open's
// context first. OpenStream gives the stream's own context, which the
// others get second. Booleans are one byte, 0 false.
using OpenStreamProc = void(MPEGDLL_CALL*)(void* context, uint8_t* nonseekable, void** stream);
using CloseStreamProc = void(MPEGDLL_CALL*)(void* context, void* stream);
using RestartStreamProc = void(MPEGDLL_CALL*)(void* context, void* stream, uint8_t* ok);
// bytesRead 0 with ok set: the end of the stream.
using ReadStreamProc = void(MPEGDLL_CALL*)(void* context, void* stream, void* buffer,
                                           int32_t bytesToRead, int32_t* bytesRead, uint8_t* ok);
// moveMethod 0 from the start, 1 from the current position, 2 from the end;
// result the new position, -1 on failure.
using SeekStreamProc = void(MPEGDLL_CALL*)(void* context, void* stream, int32_t distance,
                                           int32_t moveMethod, int32_t* result);
// result the size in bytes, -1 when unknown.
using GetStreamSizeProc = void(MPEGDLL_CALL*)(void* context, void* stream, int32_t* result);

// The 19 functions.
using InitProc = int32_t(MPEGDLL_CALL*)();
using DeinitProc = int32_t(MPEGDLL_CALL*)();
using OpenProc = int32_t(MPEGDLL_CALL*)(const char* fileName, int32_t mode, OpenStreamProc,
                                        CloseStreamProc, RestartStreamProc, ReadStreamProc,
                                        SeekStreamProc, GetStreamSizeProc, void* context);
using PauseProc = int32_t(MPEGDLL_CALL*)(int32_t flag);
using RestartProc = int32_t(MPEGDLL_CALL*)();
using StopProc = int32_t(MPEGDLL_CALL*)();
using SetPriorityProc = int32_t(MPEGDLL_CALL*)(int32_t priority);
using SetOutputDeviceProc = int32_t(MPEGDLL_CALL*)(int32_t device, const char* outFileName);
// 0 when playback started. startMs 0 plays from the start, endMs 0 to the end.
using PlayProc = int32_t(MPEGDLL_CALL*)(int32_t startMs, int32_t endMs, uint8_t* endReached);
using CloseProc = int32_t(MPEGDLL_CALL*)();
using GetFrequencyProc = int32_t(MPEGDLL_CALL*)();  // sampling rate in Hz
using GetBitrateProc = int32_t(MPEGDLL_CALL*)();    // kbit/s of the first frame
using GetLayerProc = int32_t(MPEGDLL_CALL*)();      // 3
using GetPlayerModeProc = int32_t(MPEGDLL_CALL*)();
using GetCurrentPosProc = int32_t(MPEGDLL_CALL*)();
using GetLengthProc = int32_t(MPEGDLL_CALL*)();
using ResetPlayerModeProc = int32_t(MPEGDLL_CALL*)();  // an ended stream back to stopped
using SeekProc = int32_t(MPEGDLL_CALL*)(int32_t positionMs);
using LastErrorProc = int32_t(MPEGDLL_CALL*)();

}  // namespace mpegdll
