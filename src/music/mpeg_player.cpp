/*
 * Drives an MPEG audio decoder library loaded at run time. LoadDecoder loads the library, looks up
 * each export by name into procs_, runs its init and creates the position timer. Open then gives
 * the library a file name or the stream callbacks, and Play sets priority and output device before
 * starting. Pause, Stop, Restart and Close follow the flags opened_, playing_, paused_ and
 * playedXTimes_. Library calls are mostly followed by a LastError check that throws TMPEGError.
 * endReached_, whose address goes to the library's Play, is read atomically; the timer polls it
 * together with the position and reports through OnPosUpdate and OnPlayEnd.
 */
#include "music/mpeg_player.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace orbel {
namespace {

// Sizes include the terminating NUL, so the callers refuse a name of this length or more.
constexpr size_t kStreamNameBuffer = 512;
constexpr size_t kOutFilenameBuffer = 260;

// PlayerPriority as the library takes it, by TPlayPriority.
constexpr int32_t kPriorityValues[] = {-15, -2, -1, 0, 1, 2, 15};

// A NUL-terminated copy of text in a buffer of size bytes; text must fit.
std::vector<char> Terminated(const std::string& text, size_t size) {
  // The buffer is zero-filled, so the byte after text is NUL. The callers check that text fits.
  std::vector<char> buffer(size, '\0');
  std::memcpy(buffer.data(), text.data(), text.size());
  return buffer;
}

}  // namespace

std::string MpegErrorMessage(int32_t code) {
  static const char* const kMessages[] = {
      "MPEG library not loaded", "Internal decoder error",       "Incorrect mode",
      "Input stream error",      "Input stream is non-seekable", "Output device failure",
  };
  if (code >= 0 && code <= 5) return kMessages[code];
  return "MPEG library error " + std::to_string(code);
}

TMPEGPlayer::TMPEGPlayer(platform::LibraryLoader& loader) : loader_(loader) {}

// The timer, whose callback uses this, is destroyed before any other member.
TMPEGPlayer::~TMPEGPlayer() { positionTimer_.reset(); }

const std::array<const char*, TMPEGPlayer::kExportCount>& TMPEGPlayer::ExportNames() {
  static const std::array<const char*, kExportCount> names = {
      "init",        "deinit",          "Open",
      "Pause",       "Restart",         "Stop",
      "SetPriority", "SetOutputDevice", "Play",
      "Close",       "GetFrequency",    "GetBitrate",
      "GetLayer",    "GetPlayerMode",   "GetCurrentPos",
      "GetLength",   "ResetPlayerMode", "Seek",
      "LastError"};
  return names;
}

void TMPEGPlayer::Raise(int32_t code) {
  // Only the low byte is kept as the code: -1 becomes 255.
  throw TMPEGError(MpegErrorMessage(code), static_cast<uint8_t>(code));
}

void TMPEGPlayer::CheckLoaded() const {
  if (!library_) Raise(0);
}

void TMPEGPlayer::CheckLastError() {
  // Only a positive code raises; zero and negative codes pass.
  lastErrorCode_ = Fn<mpegdll::LastErrorProc>(kLastError)();
  if (lastErrorCode_ > 0) Raise(lastErrorCode_);
}

bool TMPEGPlayer::EndReached() const {
  // Read atomically, since the library may set it from its own thread.
  return std::atomic_ref<const uint8_t>(endReached_).load() != 0;
}

void TMPEGPlayer::LoadDecoder() {
#ifdef _WIN32
  constexpr char kSeparator = '\\';
  constexpr char kLibraryName[] = "mpegdll.dll";
#else
  // The same library as a shared object, in a folder of this system.
  constexpr char kSeparator = '/';
  constexpr char kLibraryName[] = "libmpegdll.so";
#endif
  std::string path = pathToDLL_;
  // A separator is added unless the folder already ends in one or in ':'. For example, "plugins"
  // becomes "plugins\mpegdll.dll". An empty folder leaves the plain name.
  if (!path.empty() && path.back() != kSeparator && path.back() != ':') path += kSeparator;
  // A plain name is searched for by the system.
  path += kLibraryName;
  std::unique_ptr<platform::DynamicLibrary> library = loader_.Load(path);
  if (!library) throw TMPEGError("Can't load MPEG library", 0);
  for (size_t i = 0; i < kExportCount; ++i) {
    procs_[i] = library->Symbol(ExportNames()[i]);
    // If any export is missing, the library is freed and every proc cleared, so the player stays
    // not loaded and raises code 0.
    if (!procs_[i]) {
      library->Free();
      library_.reset();
      procs_ = {};
      Raise(0);
    }
  }
  library_ = std::move(library);
  // A zero low byte from init means it failed.
  if ((Fn<mpegdll::InitProc>(kInit)() & 0xFF) == 0) {
    lastErrorCode_ = Fn<mpegdll::LastErrorProc>(kLastError)();
    // Treated as not loaded; the library stays in memory, as a library that
    // did not finish its start-up may still hold threads.
    library_.reset();
    Raise(lastErrorCode_);
  }
  positionTimer_ = std::make_unique<TTimer>();
  positionTimer_->SetEnabled(false);
  // Later changes of TimerFreq or UseTimer do not reach the timer.
  positionTimer_->SetInterval(useTimer_ && timerFreq_ > 0 ? static_cast<uint32_t>(timerFreq_) : 0);
  positionTimer_->SetOnTimer([this](TTimer*) {
    // The timer's errors go nowhere: the saver shows no message.
    try {
      UpdatePosition(this);
    } catch (const TMPEGError&) {
    }
  });
  length_ = 0;
}

void TMPEGPlayer::Open() {
  CheckLoaded();
  if (opened_) Close();
  opened_ = false;
  if (fromStream_) {
    // Stream mode: no name, and the callbacks get this player as their context.
    Fn<mpegdll::OpenProc>(kOpen)(nullptr, mpegdll::kStreamMode, OpenStreamThunk, CloseStreamThunk,
                                 RestartStreamThunk, ReadStreamThunk, SeekStreamThunk,
                                 GetStreamSizeThunk, this);
  } else {
    if (streamName_.empty())
      throw TMPEGError("Can't play non-specified stream", kMpegErrorNoStream);
    if (streamName_.size() >= kStreamNameBuffer)
      throw TMPEGError("Stream name too long", kMpegErrorStreamName);
    std::vector<char> name = Terminated(streamName_, kStreamNameBuffer);
    Fn<mpegdll::OpenProc>(kOpen)(name.data(), mpegdll::kFileMode, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
  }
  // opened_ is set only after the check passes, so a failed open leaves the player closed.
  CheckLastError();
  opened_ = true;
  // 1 means opened but not yet played. Each Play or Restart adds one, and a value above 1 sends
  // the next Play to Restart.
  playedXTimes_ = 1;
  length_ = GetLength();
  if (autoPlay_) Play();
}

void TMPEGPlayer::Play() {
  CheckLoaded();
  if (paused_) {
    Pause(false);
    return;
  }
  if (playing_) return;
  if (!opened_) {
    Open();
    // With AutoPlay, Open has already started it: going on would restart
    // the stream at once.
    if (!opened_ || playing_) return;
  }
  // For example, after one Play the count is 2, so playing again restarts the opened stream.
  if (playedXTimes_ > 1) {
    Restart();
    return;
  }
  Fn<mpegdll::SetPriorityProc>(kSetPriority)(priorityValue_);
  CheckLastError();
  if (outFilename_.size() >= kOutFilenameBuffer)
    throw TMPEGError("Output file name too long", kMpegErrorOutFilename);
  {
    std::vector<char> out = Terminated(outFilename_, kOutFilenameBuffer);
    Fn<mpegdll::SetOutputDeviceProc>(kSetOutputDevice)(deviceValue_, out.data());
  }
  CheckLastError();
  const int32_t started = Fn<mpegdll::PlayProc>(kPlay)(startPos_, endPos_, &endReached_);
  lastErrorCode_ = Fn<mpegdll::LastErrorProc>(kLastError)();
  // A Play that did not start raises whatever code LastError gave, its low
  // byte as every raise does, a negative one included; only without any
  // code is it code 0.
  if (lastErrorCode_ > 0 || started != 0) Raise(lastErrorCode_);
  playing_ = true;
  ++playedXTimes_;
  StartPositionTimer();
}

void TMPEGPlayer::StartPositionTimer() {
  if (useTimer_ && positionTimer_ && positionTimer_->Interval() != 0) {
    positionTimer_->SetEnabled(true);
    // Reports the position at once, not only at the first tick.
    UpdatePosition(this);
  }
}

void TMPEGPlayer::Pause(bool Value) {
  CheckLoaded();
  // While not playing or at the end, asking to pause raises code 2, while asking to resume is
  // quietly accepted. paused_ ends false either way.
  if (!playing_ || EndReached()) {
    paused_ = false;
    if (Value) Raise(2);
    return;
  }
  Fn<mpegdll::PauseProc>(kPause)(Value ? mpegdll::kPause : mpegdll::kResume);
  CheckLastError();
  paused_ = Value;
}

void TMPEGPlayer::Stop() {
  // The mode is checked before the library, so without a library and nothing playing this raises
  // code 2, not 0.
  if (!playing_ || EndReached()) Raise(2);
  CheckLoaded();
  Fn<mpegdll::StopProc>(kStop)();
  CheckLastError();
  playing_ = false;
  paused_ = false;
}

void TMPEGPlayer::Restart() {
  CheckLoaded();
  if (!opened_) Raise(2);
  // The end flag is cleared before restarting, so the timer does not see the end of the last play.
  std::atomic_ref<uint8_t>(endReached_).store(0);
  Fn<mpegdll::RestartProc>(kRestart)();
  CheckLastError();
  playing_ = true;
  ++playedXTimes_;
  StartPositionTimer();
}

void TMPEGPlayer::Close() {
  CheckLoaded();
  // The flags are cleared before the library call, so even a failing close leaves the player
  // closed.
  opened_ = paused_ = playing_ = false;
  playedXTimes_ = 0;
  Fn<mpegdll::CloseProc>(kClose)();
  CheckLastError();
}

int32_t TMPEGPlayer::GetPlayerMode() {
  CheckLoaded();
  const int32_t mode = Fn<mpegdll::GetPlayerModeProc>(kGetPlayerMode)();
  CheckLastError();
  return mode;
}

int32_t TMPEGPlayer::GetCurrentPos() {
  CheckLoaded();
  const int32_t pos = Fn<mpegdll::GetCurrentPosProc>(kGetCurrentPos)();
  CheckLastError();
  return pos;
}

int32_t TMPEGPlayer::GetLength() {
  CheckLoaded();
  const int32_t length = Fn<mpegdll::GetLengthProc>(kGetLength)();
  CheckLastError();
  return length;
}

void TMPEGPlayer::UpdatePosition(void* Sender) {
  if (!opened_ || !playing_) {
    // The timer switches itself off when nothing plays.
    if (positionTimer_) positionTimer_->SetEnabled(false);
    return;
  }
  int32_t pos = GetCurrentPos();
  // A position past the length is reported as 0.
  if (pos > length_) pos = 0;
  if (OnPosUpdate) OnPosUpdate(pos, length_);
  if (EndReached()) {
    if (positionTimer_) positionTimer_->SetEnabled(false);
    playing_ = false;
    // The flag is cleared only when a handler runs. Without one it stays set, and Pause and Stop
    // keep raising code 2 until Restart clears it.
    if (OnPlayEnd) {
      std::atomic_ref<uint8_t>(endReached_).store(0);
      OnPlayEnd(this);
    }
  }
}

TPlayPriority TMPEGPlayer::PlayerPriority() const {
  for (size_t i = 0; i < std::size(kPriorityValues); ++i)
    if (kPriorityValues[i] == priorityValue_) return static_cast<TPlayPriority>(i);
  // A value outside the table reads as Normal.
  return TPlayPriority::Normal;
}

void TMPEGPlayer::SetPlayerPriority(TPlayPriority priority) {
  const size_t i = static_cast<size_t>(priority);
  // An index past the table gives 0.
  priorityValue_ = i < std::size(kPriorityValues) ? kPriorityValues[i] : 0;
  // The value reaches the library at once only when it is loaded; otherwise it goes out with the
  // next Play.
  if (library_) {
    Fn<mpegdll::SetPriorityProc>(kSetPriority)(priorityValue_);
    CheckLastError();
  }
}

void TMPEGPlayer::SetTimerFreq(int32_t ms) {
  timerFreq_ = ms;
  // A frequency of 0 also turns the timer use off.
  if (ms == 0) useTimer_ = false;
}

void TMPEGPlayer::SetStreamName(const std::string& name) {
  streamName_ = name;
  // Changing the name closes an open stream, so the next Play opens the new one.
  if (opened_) Close();
}

TOutputDevice TMPEGPlayer::OutputDevice() const {
  // Only the value 0 reads as wavemapper; any other reads as pcmfile.
  return deviceValue_ == 0 ? TOutputDevice::wavemapper : TOutputDevice::pcmfile;
}

void TMPEGPlayer::SetOutputDevice(TOutputDevice device) {
  // Without a file to write to, the PCM file device is never chosen.
  if (outFilename_.empty())
    deviceValue_ = mpegdll::kWaveMapper;
  else
    deviceValue_ = device == TOutputDevice::wavemapper ? mpegdll::kWaveMapper : mpegdll::kPcmFile;
}

// The stream callbacks: the library calls them, possibly from its own
// thread, with the player as the first argument.

void MPEGDLL_CALL TMPEGPlayer::OpenStreamThunk(void* context, uint8_t* nonseekable, void** stream) {
  // The context is the player Open passed to the library.
  auto* self = static_cast<TMPEGPlayer*>(context);
  if (self->OnOpenStream) {
    // The library's byte and pointer are copied into locals the handler can change, then written
    // back.
    bool flag = *nonseekable != 0;
    void* ctx = *stream;
    self->OnOpenStream(flag, ctx);
    *nonseekable = flag ? 1 : 0;
    *stream = ctx;
  } else {
    *stream = nullptr;
  }
}

void MPEGDLL_CALL TMPEGPlayer::CloseStreamThunk(void* context, void* stream) {
  auto* self = static_cast<TMPEGPlayer*>(context);
  if (self->OnCloseStream) self->OnCloseStream(stream);
}

void MPEGDLL_CALL TMPEGPlayer::RestartStreamThunk(void* context, void* stream, uint8_t* ok) {
  auto* self = static_cast<TMPEGPlayer*>(context);
  if (self->OnRestartStream) {
    bool res = *ok != 0;
    self->OnRestartStream(stream, res);
    *ok = res ? 1 : 0;
  } else {
    *ok = 0;
  }
}

void MPEGDLL_CALL TMPEGPlayer::ReadStreamThunk(void* context, void* stream, void* buffer,
                                               int32_t bytesToRead, int32_t* bytesRead,
                                               uint8_t* ok) {
  auto* self = static_cast<TMPEGPlayer*>(context);
  if (self->OnReadStream) {
    bool res = *ok != 0;
    self->OnReadStream(stream, buffer, bytesToRead, *bytesRead, res);
    *ok = res ? 1 : 0;
  } else {
    *ok = 0;
  }
}

void MPEGDLL_CALL TMPEGPlayer::SeekStreamThunk(void* context, void* stream, int32_t distance,
                                               int32_t moveMethod, int32_t* result) {
  auto* self = static_cast<TMPEGPlayer*>(context);
  if (self->OnSeekStream)
    self->OnSeekStream(stream, distance, moveMethod, *result);
  else
    *result = -1;
}

void MPEGDLL_CALL TMPEGPlayer::GetStreamSizeThunk(void* context, void* stream, int32_t* result) {
  auto* self = static_cast<TMPEGPlayer*>(context);
  if (self->OnGetStreamSize)
    self->OnGetStreamSize(stream, *result);
  else
    *result = -1;
}

}  // namespace orbel
