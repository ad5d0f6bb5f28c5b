// TMPEGPlayer: plays MPEG audio files through the external library mpegdll
// (contract in mpegaudio/mpegdll.h), which it loads at run time and which
// decodes and plays on a thread of its own. The player opens a stream (a
// file, or in stream mode a source served by its event handlers), starts,
// pauses, restarts, stops and closes it, turns the library's error codes
// into TMPEGError, and polls the position with a timer, through which it
// also notices the end of the stream and raises OnPlayEnd.
//
//   not loaded -> LoadDecoder -> closed -> Open -> open (PlayedXTimes 1)
//     -> Play -> playing (timer polls) -> end flag seen -> ended, OnPlayEnd
//     -> Play again = the library's Restart
//
// The library reports the end only by writing the byte EndReached whose
// address Play hands it; the player's timer reads it, so OnPlayEnd comes at
// most one TimerFreq after the end, and never with UseTimer off.
//
// The library is "mpegdll.dll" in PathToDLL (a "\" added unless it ends
// with "\" or ":"), or searched for by the system when PathToDLL is empty.
// The Linux build loads the same contract as "libmpegdll.so", with "/" as
// the folder separator.
//
// Errors inside the position timer are dropped: the saver shows no
// message.
//
// Names are copied into fixed buffers for the library: StreamName into 512
// bytes and OutFilename into 260, NUL included. A longer name is refused
// with TMPEGError code 253 (StreamName, at Open) or 252 (OutFilename, at
// Play) rather than cut or overrun.
//
// Runs on the user-interface thread; the stream events run on whatever
// thread the library calls them from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "components/timer.h"
#include "mpegaudio/mpegdll.h"
#include "music/mpeg_error.h"
#include "music/music_players.h"
#include "platform/library_loader.h"

namespace orbel {

using TOpenStreamEvent = std::function<void(bool& Nonseekable, void*& Context)>;
using TCloseStreamEvent = std::function<void(void* Context)>;
using TRestartStreamEvent = std::function<void(void* Context, bool& res)>;
using TGetStreamSizeEvent = std::function<void(void* Context, int32_t& res)>;
using TSeekStreamEvent =
    std::function<void(void* Context, int32_t numbytes, int32_t MoveMethod, int32_t& res)>;
using TReadStreamEvent =
    std::function<void(void* Context, void* read_buffer, int32_t nNumberOfBytesToRead,
                       int32_t& nNumberOfBytesRead, bool& res)>;
using TPosUpdateEvent = std::function<void(int32_t Pos, int32_t Len)>;

class TMPEGPlayer final : public Mp3PlayerControl {
 public:
  // The library is loaded through loader (the system's by default).
  explicit TMPEGPlayer(platform::LibraryLoader& loader = platform::SystemLibraryLoader());
  // Frees the position timer only: the stream is not closed, and the
  // library is neither finalized nor unloaded (its thread may still play).
  ~TMPEGPlayer() override;
  TMPEGPlayer(const TMPEGPlayer&) = delete;
  TMPEGPlayer& operator=(const TMPEGPlayer&) = delete;

  // Operations; each raises TMPEGError on failure.
  void LoadDecoder() override;
  void Open() override;
  void Play() override;
  void Pause(bool Value);
  void Stop() override;
  void Restart();
  void Close() override;
  int32_t GetPlayerMode() override;
  int32_t GetCurrentPos();
  int32_t GetLength();
  // The position timer's handler.
  virtual void UpdatePosition(void* Sender);

  // Properties.
  bool Seekable() const { return seekable_; }
  void SetSeekable(bool on) override { seekable_ = on; }
  bool FromStream() const { return fromStream_; }
  void SetFromStream(bool on) override { fromStream_ = on; }
  TPlayPriority PlayerPriority() const;
  void SetPlayerPriority(TPlayPriority priority) override;
  bool UseTimer() const { return useTimer_; }
  void SetUseTimer(bool on) override { useTimer_ = on; }
  int32_t TimerFreq() const { return timerFreq_; }
  void SetTimerFreq(int32_t ms) override;
  bool AutoPlay() const { return autoPlay_; }
  void SetAutoPlay(bool on) override { autoPlay_ = on; }
  const std::string& StreamName() const { return streamName_; }
  void SetStreamName(const std::string& name) override;
  TOutputDevice OutputDevice() const;
  void SetOutputDevice(TOutputDevice device) override;
  const std::string& OutFilename() const { return outFilename_; }
  void SetOutFilename(const std::string& name) { outFilename_ = name; }
  const std::string& PathToDLL() const { return pathToDLL_; }
  void SetPathToDLL(const std::string& folder) override { pathToDLL_ = folder; }
  int32_t StartPos() const { return startPos_; }
  void SetStartPos(int32_t pos) override { startPos_ = pos; }
  int32_t EndPos() const { return endPos_; }
  void SetEndPos(int32_t pos) override { endPos_ = pos; }
  int32_t PlayedXTimes() const { return playedXTimes_; }

  // Events.
  TPosUpdateEvent OnPosUpdate;
  TNotifyEvent OnPlayEnd;
  void SetOnPlayEnd(TNotifyEvent handler) override { OnPlayEnd = std::move(handler); }
  TOpenStreamEvent OnOpenStream;
  TCloseStreamEvent OnCloseStream;
  TRestartStreamEvent OnRestartStream;
  TGetStreamSizeEvent OnGetStreamSize;
  TSeekStreamEvent OnSeekStream;
  TReadStreamEvent OnReadStream;

  // State the tests look at.
  bool Loaded() const { return library_ != nullptr; }
  bool Opened() const { return opened_; }
  bool Playing() const { return playing_; }
  bool Paused() const { return paused_; }
  bool EndReached() const;
  int32_t DeviceValue() const { return deviceValue_; }
  int32_t PriorityValue() const { return priorityValue_; }
  int32_t LastErrorCode() const { return lastErrorCode_; }
  int32_t Length() const { return length_; }
  const TTimer* PositionTimer() const { return positionTimer_.get(); }

 private:
  // The exports, in the order LoadDecoder looks them up.
  enum Export : uint8_t {
    kInit,
    kDeinit,
    kOpen,
    kPause,
    kRestart,
    kStop,
    kSetPriority,
    kSetOutputDevice,
    kPlay,
    kClose,
    kGetFrequency,
    kGetBitrate,
    kGetLayer,
    kGetPlayerMode,
    kGetCurrentPos,
    kGetLength,
    kResetPlayerMode,
    kSeek,
    kLastError,
    kExportCount
  };
  static const std::array<const char*, kExportCount>& ExportNames();
  template <typename F>
  F Fn(Export e) const {
    return reinterpret_cast<F>(procs_[e]);
  }

  // Raises code 0 when the library is not loaded.
  void CheckLoaded() const;
  // Asks the library's LastError, keeps it, raises it when above 0.
  void CheckLastError();
  [[noreturn]] static void Raise(int32_t code);
  // Step 9 of Play: the timer runs and the position is read at once.
  void StartPositionTimer();

  // The stream callbacks: context is the player.
  static void MPEGDLL_CALL OpenStreamThunk(void* context, uint8_t* nonseekable, void** stream);
  static void MPEGDLL_CALL CloseStreamThunk(void* context, void* stream);
  static void MPEGDLL_CALL RestartStreamThunk(void* context, void* stream, uint8_t* ok);
  static void MPEGDLL_CALL ReadStreamThunk(void* context, void* stream, void* buffer,
                                           int32_t bytesToRead, int32_t* bytesRead, uint8_t* ok);
  static void MPEGDLL_CALL SeekStreamThunk(void* context, void* stream, int32_t distance,
                                           int32_t moveMethod, int32_t* result);
  static void MPEGDLL_CALL GetStreamSizeThunk(void* context, void* stream, int32_t* result);

  platform::LibraryLoader& loader_;
  std::unique_ptr<platform::DynamicLibrary> library_;  // LibraryHandle: null = not loaded
  std::string pathToDLL_;
  std::string streamName_;
  std::string outFilename_;
  int32_t deviceValue_ = 0;
  int32_t startPos_ = 0;
  int32_t endPos_ = 0;
  bool opened_ = false;
  bool playing_ = false;
  bool paused_ = false;
  // Written by the library's thread through the address Play hands it;
  // read and cleared here through atomic access.
  alignas(4) uint8_t endReached_ = 0;
  bool autoPlay_ = false;
  int32_t priorityValue_ = 0;
  bool seekable_ = false;
  bool fromStream_ = false;
  bool useTimer_ = false;
  int32_t timerFreq_ = 0;
  int32_t playedXTimes_ = 0;
  std::unique_ptr<TTimer> positionTimer_;
  int32_t length_ = 0;
  std::array<void*, kExportCount> procs_{};
  int32_t lastErrorCode_ = 0;
};

}  // namespace orbel
