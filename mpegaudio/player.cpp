/*
 * Implements the player's calls on the caller's thread and the playing run on a thread of its own.
 * Open reads the first frame for the format, the information frame's offset and the gapless
 * window, then works out the length. Play and Restart go through StartRun, which rewinds the
 * stream once a run has read it, makes a fresh decoder and output, and starts Run. Run pulls
 * frames, skips or decodes them, and hands the PCM to Emit, which cuts it to the run's window in
 * decoded sample frames. Stop, Close and Restart end the run through EndRun; Pause reaches it
 * through pauseWanted_ and the condition variable.
 */
#include "mpegaudio/player.h"

#include <algorithm>
#include <chrono>

namespace mpegaudio {
namespace {

// Truncates and caps at INT32_MAX; a non-positive rate or count gives 0. At 44100 Hz, 1152 frames
// give 1152000 / 44100 = 26 ms.
int32_t FramesToMs(int64_t frames, int32_t rate) {
  if (rate <= 0 || frames <= 0) return 0;
  return static_cast<int32_t>(std::min<int64_t>(frames * 1000 / rate, INT32_MAX));
}

// Negative milliseconds count as 0; at 44100 Hz, 26 ms gives 1146600 / 1000 = 1146 frames.
int64_t MsToFrames(int32_t ms, int32_t rate) { return int64_t{std::max(ms, 0)} * rate / 1000; }

}  // namespace

int32_t Player::Init() {
  ClearError();
  // Returns 1 when the platform decoder can be set up, else 0 with the decoder error set.
  if (!DecoderAvailable()) {
    Fail(mpegdll::kDecoderError);
    return 0;
  }
  return 1;
}

void Player::Deinit() { Close(); }

void Player::Open(const char* fileName, int32_t mode, const StreamCallbacks& callbacks) {
  ClearError();
  // Opening over an open stream first closes it, ending any run.
  if (IsOpen()) Close();
  std::unique_ptr<ByteSource> source;
  int64_t streamBytes = -1;
  if (mode == mpegdll::kStreamMode) {
    if (!callbacks.Complete()) return Fail(mpegdll::kInputError);
    auto stream = std::make_unique<CallbackSource>(callbacks);
    // The size is read once; -1 leaves the length to the information frame or to 0.
    streamBytes = stream->Size();
    source = std::move(stream);
  } else {
    if (mode != mpegdll::kFileMode || !fileName) return Fail(mpegdll::kInputError);
    source = FileSource::Open(fileName);
    if (!source) return Fail(mpegdll::kInputError);
  }
  auto reader = std::make_unique<FrameReader>(*source);
  const std::optional<Frame> first = reader->Peek();
  // Without a first frame the open fails and the player stays closed.
  if (!first) return Fail(mpegdll::kInputError);
  format_ = first->header;
  const std::optional<InfoFrame> info = ParseInfoFrame(first->header, first->bytes);
  infoFrameAt_.reset();
  // Runs and the frame count below pass over this offset instead of decoding it.
  if (info) infoFrameAt_ = first->offset;
  window_ = WindowOf(info, format_.samplesPerFrame);
  const int64_t firstOffset = first->offset;

  // The length: a file is counted frame by frame (a file cut short plays
  // shorter than its information frame says); a stream is taken at its
  // information frame's word, or estimated from its size and bitrate.
  int64_t frames = -1;
  if (mode == mpegdll::kFileMode) {
    // A second handle on the file does the count, so the play reader's position is untouched; if
    // it cannot open, frames stays -1.
    if (std::unique_ptr<FileSource> counting = FileSource::Open(fileName)) {
      FrameReader scan(*counting);
      int64_t count = 0;
      while (const std::optional<Frame> f = scan.Next())
        if (f->offset != infoFrameAt_) ++count;
      frames = count * format_.samplesPerFrame;
    }
  } else if (info && info->frames) {
    frames = int64_t{*info->frames} * format_.samplesPerFrame;
  }
  if (frames >= 0) {
    // A window end past the counted frames is cut to them. With begin 1105, end 1151000 and
    // 1152000 counted, 1149895 frames at 44100 Hz give 26074 ms.
    const int64_t end = window_.end ? std::min(*window_.end, frames) : frames;
    lengthMs_ = FramesToMs(end - window_.begin, format_.sampleRate);
  } else if (streamBytes > firstOffset) {
    lengthMs_ = static_cast<int32_t>(
        std::min<int64_t>((streamBytes - firstOffset) * 8 / format_.bitrateKbps, INT32_MAX));
  } else {
    lengthMs_ = 0;
  }
  // The new stream is installed only after every check passed; readerUsed_ false lets the first
  // run read without rewinding.
  source_ = std::move(source);
  reader_ = std::move(reader);
  readerUsed_ = false;
  startMs_ = endMs_ = 0;
  heardFrames_ = 0;
  mode_ = mpegdll::kModeStopped;
}

void Player::EndRun(bool stop) {
  // With no thread there is nothing to end, so repeated calls are harmless.
  if (!thread_.joinable()) return;
  if (stop) {
    // stop_ is set under wakeLock_ so a paused run cannot miss it between its predicate check and
    // its wait.
    std::lock_guard lk(wakeLock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
  // Both requests are cleared after the join so the next run starts clean.
  stop_ = false;
  pauseWanted_ = false;
}

void Player::Close() {
  ClearError();
  // The run must end before output_, decoder_ and reader_ go, since its thread uses them.
  EndRun(true);
  output_.reset();
  decoder_.reset();
  reader_.reset();
  source_.reset();  // a stream's close callback runs here
  mode_ = mpegdll::kModeClosed;
}

void Player::SetPriority(int32_t priority) {
  ClearError();
  // A running run picks up the new value at its next loop.
  priority_ = std::clamp(priority, -15, 15);
}

void Player::SetOutputDevice(int32_t device, const char* outFileName) {
  ClearError();
  // Takes effect at the next StartRun; a rejected device leaves the previous setting.
  if (device == mpegdll::kWaveMapper) {
    device_ = device;
  } else if (device == mpegdll::kPcmFile && outFileName && *outFileName) {
    device_ = device;
    outFileName_ = outFileName;
  } else {
    Fail(mpegdll::kOutputDeviceError);
  }
}

int32_t Player::Play(int32_t startMs, int32_t endMs, uint8_t* endReached) {
  ClearError();
  const int32_t mode = mode_;
  // Refused while playing or paused; returns 0 on start, 1 on failure.
  if (mode != mpegdll::kModeStopped && mode != mpegdll::kModeEnded) {
    Fail(mpegdll::kIncorrectMode);
    return 1;
  }
  startMs_ = std::max(startMs, 0);
  // An endMs of 0 means play to the window's end.
  endMs_ = std::max(endMs, 0);
  endReached_ = endReached;
  return StartRun() ? 0 : 1;
}

void Player::Restart() {
  ClearError();
  if (!IsOpen()) return Fail(mpegdll::kIncorrectMode);
  // Restart starts again from startMs_ in any mode once a stream is open.
  EndRun(true);
  StartRun();
}

bool Player::StartRun() {
  EndRun(false);  // a run that ended by itself
  if (readerUsed_) {
    // A stream that cannot seek reports kNotSeekable and leaves the player stopped.
    if (!source_->SeekTo(0)) {
      const auto* stream = dynamic_cast<const CallbackSource*>(source_.get());
      Fail(stream && stream->Nonseekable() ? mpegdll::kNotSeekable : mpegdll::kInputError);
      mode_ = mpegdll::kModeStopped;
      return false;
    }
    reader_->Restart(0);
  }
  decoder_ = MakeFrameDecoder(format_);
  if (!decoder_) {
    Fail(mpegdll::kDecoderError);
    return false;
  }
  output_ =
      device_ == mpegdll::kPcmFile ? MakeWavFileOutput(outFileName_.c_str()) : MakeDeviceOutput();
  // stop_ is reset before Start because the output is handed a reference to it.
  stop_ = false;
  pauseWanted_ = false;
  if (!output_ || !output_->Start(format_.sampleRate, format_.channels, stop_)) {
    output_.reset();
    Fail(mpegdll::kOutputDeviceError);
    return false;
  }
  readerUsed_ = true;
  decodedFrames_ = 0;
  windowDone_ = false;
  // Run positions count decoded sample frames, so the window's begin is added: 1000 ms at 44100 Hz
  // with begin 1105 gives runFrom_ 45205.
  runFrom_ = window_.begin + MsToFrames(startMs_, format_.sampleRate);
  runTo_ = window_.end;
  if (endMs_ > 0) {
    const int64_t to = window_.begin + MsToFrames(endMs_, format_.sampleRate);
    // An endMs inside the window shortens it; one past the window's end leaves that end.
    runTo_ = runTo_ ? std::min(*runTo_, to) : to;
  }
  heardFrames_ = 0;
  mode_ = mpegdll::kModePlaying;
  // The thread starts last, after every field it reads is set.
  thread_ = std::thread([this] { Run(); });
  return true;
}

bool Player::Emit(const std::vector<int16_t>& pcm) {
  const int64_t channels = format_.channels;
  const int64_t n = static_cast<int64_t>(pcm.size()) / channels;
  // Example: decodedFrames_ 44544, n 1152, runFrom_ 45205 give from 45205, to 45696, skip 661, so
  // 491 frames starting at sample 661 * channels are written.
  const int64_t from = std::max(decodedFrames_, runFrom_);
  int64_t to = decodedFrames_ + n;
  if (runTo_ && *runTo_ <= to) {
    to = *runTo_;
    windowDone_ = true;
  }
  const int64_t skip = from - decodedFrames_;
  // The count advances even when nothing below is written, keeping later frames' positions right.
  decodedFrames_ += n;
  if (to <= from) return true;
  const bool ok = output_->Write(std::span<const int16_t>(pcm).subspan(
      static_cast<size_t>(skip * channels), static_cast<size_t>((to - from) * channels)));
  // Read by GetCurrentPos from the caller's thread.
  heardFrames_ = output_->PlayedFrames();
  // A stop request also ends the run here, between frames.
  return ok && !stop_;
}

void Player::Run() {
  int32_t priority = priority_;
  ApplyThreadPriority(priority);
  bool paused = false;
  bool reachedEnd = false;
  std::vector<int16_t> pcm;
  const int64_t samplesPerFrame = format_.samplesPerFrame;
  while (!stop_) {
    // SetPriority reaches the running thread here, once per change.
    if (priority_ != priority) ApplyThreadPriority(priority = priority_);
    if (pauseWanted_ != paused) {
      paused = !paused;
      // The output follows pauseWanted_ only on a change, so Pause and Resume are called once per
      // switch.
      paused ? output_->Pause() : output_->Resume();
    }
    if (paused) {
      std::unique_lock lk(wakeLock_);
      // Sleeps up to 100 ms at a time; resume or stop wakes it early.
      wake_.wait_for(lk, std::chrono::milliseconds(100), [this] { return stop_ || !pauseWanted_; });
      continue;
    }
    const std::optional<Frame> frame = reader_->Next();
    if (!frame) {
      reachedEnd = true;
      break;
    }
    if (frame->offset == infoFrameAt_) continue;
    // Frames well before StartPos are passed over without decoding; the
    // last two before it are decoded, to fill the decoder's reservoir and
    // overlap.
    if (startMs_ > 0 && decodedFrames_ + 3 * samplesPerFrame <= runFrom_) {
      decodedFrames_ += samplesPerFrame;
      continue;
    }
    pcm.clear();
    // A decoder that breaks down ends the stream where it stands.
    const bool decoded = decoder_->Decode(frame->bytes, pcm);
    // Emit runs even after a failed decode, so whatever samples it gave are played.
    if (!Emit(pcm)) break;
    if (!decoded || windowDone_) {
      reachedEnd = true;
      break;
    }
  }
  // On a natural end held-back samples are flushed, unless the window's end was written, and the
  // output drained before the flag is set.
  if (reachedEnd && !stop_) {
    pcm.clear();
    if (!windowDone_ && decoder_->Flush(pcm)) Emit(pcm);
    if (!stop_) output_->Drain();
  }
  // The final count is taken before Finish closes the output.
  heardFrames_ = output_->PlayedFrames();
  output_->Finish();
  // Ended by itself (also when the output failed): the caller's flag says
  // so, once the output is complete.
  if (!stop_) {
    mode_ = mpegdll::kModeEnded;
    if (endReached_) __atomic_store_n(endReached_, uint8_t{1}, __ATOMIC_RELEASE);
  }
}

void Player::Pause(int32_t flag) {
  ClearError();
  // Only the low byte is compared with kPause; any other value resumes.
  if ((flag & 0xFF) == mpegdll::kPause) {
    int32_t playing = mpegdll::kModePlaying;
    // The compare-exchange moves only playing to paused, so a run that ended meanwhile is not
    // marked paused.
    if (!mode_.compare_exchange_strong(playing, mpegdll::kModePaused))
      return Fail(mpegdll::kIncorrectMode);
    pauseWanted_ = true;
  } else {
    int32_t paused = mpegdll::kModePaused;
    if (!mode_.compare_exchange_strong(paused, mpegdll::kModePlaying))
      return Fail(mpegdll::kIncorrectMode);
    {
      // Cleared under wakeLock_ so the paused run's wait cannot miss it.
      std::lock_guard lk(wakeLock_);
      pauseWanted_ = false;
    }
    wake_.notify_all();
  }
}

void Player::Stop() {
  ClearError();
  const int32_t mode = mode_;
  if (mode != mpegdll::kModePlaying && mode != mpegdll::kModePaused)
    return Fail(mpegdll::kIncorrectMode);
  // The run is joined before the mode becomes stopped, so a following Play finds no thread.
  EndRun(true);
  mode_ = mpegdll::kModeStopped;
}

int32_t Player::GetFrequency() {
  ClearError();
  if (!IsOpen()) return Fail(mpegdll::kIncorrectMode), 0;
  return format_.sampleRate;
}

int32_t Player::GetBitrate() {
  ClearError();
  if (!IsOpen()) return Fail(mpegdll::kIncorrectMode), 0;
  return format_.bitrateKbps;
}

int32_t Player::GetLayer() {
  ClearError();
  if (!IsOpen()) return Fail(mpegdll::kIncorrectMode), 0;
  return format_.layer;
}

int32_t Player::GetCurrentPos() {
  ClearError();
  if (!IsOpen()) return Fail(mpegdll::kIncorrectMode), 0;
  if (mode_ == mpegdll::kModeEnded) return lengthMs_;
  // The run's start in the window plus frames played, capped at the length: runFrom_ 45205, begin
  // 1105, 44100 heard at 44100 Hz give 2000 ms.
  const int64_t start = std::max<int64_t>(runFrom_ - window_.begin, 0);
  return std::min(FramesToMs(start + heardFrames_, format_.sampleRate), lengthMs_);
}

int32_t Player::GetLength() {
  ClearError();
  if (!IsOpen()) return Fail(mpegdll::kIncorrectMode), 0;
  return lengthMs_;
}

void Player::ResetPlayerMode() {
  ClearError();
  if (mode_ == mpegdll::kModeEnded) {
    // Joins the thread of the run that ended by itself.
    EndRun(false);
    mode_ = mpegdll::kModeStopped;
  }
}

// Moves the start of the next Play or Restart; a running play is not moved.
void Player::Seek(int32_t positionMs) {
  ClearError();
  const int32_t mode = mode_;
  if (mode != mpegdll::kModeStopped && mode != mpegdll::kModeEnded)
    return Fail(mpegdll::kIncorrectMode);
  const auto* stream = dynamic_cast<const CallbackSource*>(source_.get());
  if (stream && stream->Nonseekable()) return Fail(mpegdll::kNotSeekable);
  // With a length of 0 every position becomes 0.
  startMs_ = std::clamp(positionMs, 0, lengthMs_);
}

}  // namespace mpegaudio
