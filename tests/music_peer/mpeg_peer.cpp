// A test program around the real MPEG audio library and the music play
// list, built natively and for Windows, run by tests/music_peer/*.sh and
// tests/wine/music_*_test.sh:
//
//   mpeg_peer decode LIBDIR IN.mp3 OUT.wav   IN through TMPEGPlayer to a
//        WAV file (the PCM file device); prints "length MS" and "end"
//   mpeg_peer play LIBDIR IN.mp3             IN through the sound device
//   mpeg_peer contract LIBDIR IN.mp3 WORKDIR  the library's contract through
//        the player: modes, errors, the end, Restart, and stream mode
//        (pause, resume, stop, restart) over a slow stream; one "ok ..." or
//        "FAIL ..." line per check
//   mpeg_peer music SECONDS FILE...          the play list as the saver
//        runs it (list order, once): StartMusic, then after SECONDS
//        ClearPlayList and StopMusic, then two seconds more; prints each
//        track as it starts
//
// LIBDIR is the folder of the library (PathToDLL); "-" searches by name.
// Exit codes: 0 done, 1 the library or the file failed (the message on
// stderr), 2 bad arguments, 3 the end did not come within two minutes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "components/application.h"
#include "music/mpeg_player.h"
#include "music/show_music.h"
#include "settings/saver_setting.h"

#ifdef _WIN32
#include "platform/win32/message_pump.h"
#else
#include "platform/headless/headless_pump.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Serves messages (timers, notifications) until done() or seconds pass.
template <typename F>
bool PumpUntil(F done, double seconds) {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (Clock::now() >= until) return false;
    orbel::WaitForMessage(20);
    orbel::ProcessMessages();
  }
  return true;
}

int PlayOne(const std::string& libDir, const std::string& in, const char* out) {
  orbel::TMPEGPlayer player;
  bool ended = false;
  try {
    player.SetPathToDLL(libDir == "-" ? "" : libDir);
    player.SetUseTimer(true);
    player.SetTimerFreq(50);
    player.OnPlayEnd = [&](void*) { ended = true; };
    player.LoadDecoder();
    if (out) {
      player.SetOutFilename(out);
      player.SetOutputDevice(orbel::TOutputDevice::pcmfile);
    }
    player.SetStreamName(in);
    player.Open();
    std::printf("length %d\n", player.Length());
    player.Play();
  } catch (const orbel::TMPEGError& e) {
    std::fprintf(stderr, "mpeg_peer: %s (code %d)\n", e.what(), e.ErrorCode);
    return 1;
  }
  if (!PumpUntil([&] { return ended; }, 120)) return 3;
  std::printf("end\n");
  std::fflush(stdout);
  return 0;
}

// The contract, step by step; false at the first broken promise.
class Contract {
 public:
  Contract(const std::string& libDir, std::string in, std::string work)
      : in_(std::move(in)), work_(std::move(work)) {
    player_.SetPathToDLL(libDir == "-" ? "" : libDir);
    player_.SetUseTimer(true);
    player_.SetTimerFreq(20);
    player_.OnPlayEnd = [this](void*) { ++ends_; };
  }

  bool Run() {
    player_.LoadDecoder();
    return Errors() && FileMode() && StreamMode() && Nonseekable();
  }

 private:
  bool Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    return ok;
  }
  int RaisedCode(const std::function<void()>& f) {
    try {
      f();
    } catch (const orbel::TMPEGError& e) {
      return e.ErrorCode;
    }
    return -1;
  }
  bool WaitEnd(int ends) {
    return PumpUntil([&] { return ends_ >= ends; }, 60);
  }
  static std::string Slurp(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
      char buf[65536];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
      std::fclose(f);
    }
    return bytes;
  }

  bool Errors() {
    player_.SetStreamName(work_ + "/missing.mp3");
    if (!Expect(RaisedCode([&] { player_.Open(); }) == 3, "a missing file: code 3")) return false;
    const std::string text = work_ + "/text.mp3";
    if (std::FILE* f = std::fopen(text.c_str(), "wb")) {
      std::fputs("not an MP3 file at all, only words\n", f);
      std::fclose(f);
    }
    player_.SetStreamName(text);
    if (!Expect(RaisedCode([&] { player_.Open(); }) == 3, "a file without frames: code 3"))
      return false;
    return Expect(player_.GetPlayerMode() == 0, "closed after a failed Open: mode 0");
  }

  bool FileMode() {
    player_.SetOutFilename(work_ + "/file.wav");
    player_.SetOutputDevice(orbel::TOutputDevice::pcmfile);
    player_.SetStreamName(in_);
    player_.Open();
    length_ = player_.Length();
    if (!Expect(player_.GetPlayerMode() == 1 && length_ > 0, "open: mode 1, a length"))
      return false;
    player_.Play();
    if (!Expect(WaitEnd(1), "the end comes")) return false;
    if (!Expect(player_.GetPlayerMode() == 4 && player_.GetCurrentPos() == length_,
                "ended: mode 4, position = length"))
      return false;
    const std::string first = Slurp(work_ + "/file.wav");
    if (!Expect(first.size() > 44, "the WAV file holds sound")) return false;
    if (!Expect(RaisedCode([&] { player_.Stop(); }) == 2, "Stop after the end: code 2"))
      return false;
    player_.Play();  // the library's Restart
    if (!Expect(WaitEnd(2) && player_.PlayedXTimes() == 3, "Play after the end restarts"))
      return false;
    if (!Expect(Slurp(work_ + "/file.wav") == first, "the restart writes the same sound"))
      return false;
    fileWav_ = first;
    player_.Close();
    return Expect(player_.GetPlayerMode() == 0, "closed: mode 0");
  }

  // The stream events over the file, slowed down so the play can be
  // paused and stopped on the way.
  void ServeStream(bool nonseekable) {
    player_.OnOpenStream = [this, nonseekable](bool& ns, void*& context) {
      ns = nonseekable;
      file_ = std::fopen(in_.c_str(), "rb");
      context = file_;
      ++opens_;
    };
    player_.OnCloseStream = [this](void* context) {
      if (context) std::fclose(static_cast<std::FILE*>(context));
      ++closes_;
    };
    player_.OnRestartStream = [this](void* context, bool& res) {
      ++restarts_;
      res = std::fseek(static_cast<std::FILE*>(context), 0, SEEK_SET) == 0;
    };
    player_.OnReadStream = [](void* context, void* buffer, int32_t n, int32_t& got, bool& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      const size_t want = std::min<size_t>(static_cast<size_t>(n), 256);
      got = static_cast<int32_t>(std::fread(buffer, 1, want, static_cast<std::FILE*>(context)));
      res = true;
    };
    player_.OnSeekStream = [](void* context, int32_t distance, int32_t method, int32_t& res) {
      std::FILE* f = static_cast<std::FILE*>(context);
      res = std::fseek(f, distance, method) == 0 ? static_cast<int32_t>(std::ftell(f)) : -1;
    };
    player_.OnGetStreamSize = [this](void*, int32_t& res) {
      res = static_cast<int32_t>(Slurp(in_).size());
    };
  }

  bool StreamMode() {
    ServeStream(false);
    player_.SetFromStream(true);
    player_.SetOutFilename(work_ + "/stream.wav");
    player_.SetOutputDevice(orbel::TOutputDevice::pcmfile);
    player_.Open();
    if (!Expect(opens_ == 1 && player_.Length() == length_, "a stream opens with the same length"))
      return false;
    player_.Play();
    PumpUntil([] { return false; }, 0.1);
    player_.Pause(true);
    // The frame on its way when the pause came still counts.
    PumpUntil([] { return false; }, 0.1);
    const int32_t at = player_.GetCurrentPos();
    PumpUntil([] { return false; }, 0.3);
    const int32_t later = player_.GetCurrentPos();
    if (!Expect(player_.GetPlayerMode() == 2 && later == at && at > 0 && ends_ == 2,
                "paused: mode 2, the position stands at " + std::to_string(at) + " (" +
                    std::to_string(later) + ")"))
      return false;
    player_.Play();  // resumes
    if (!Expect(player_.GetPlayerMode() == 3, "resumed: mode 3")) return false;
    player_.Stop();
    if (!Expect(player_.GetPlayerMode() == 1 && !player_.Playing(), "stopped: mode 1"))
      return false;
    player_.Play();  // again from the start, through the restart event
    if (!Expect(WaitEnd(3) && restarts_ == 1, "played again from the start to the end"))
      return false;
    if (!Expect(Slurp(work_ + "/stream.wav") == fileWav_, "the stream sounds as the file"))
      return false;
    player_.Close();
    return Expect(closes_ == 1, "Close closes the stream");
  }

  bool Nonseekable() {
    ServeStream(true);
    player_.Open();
    player_.Play();
    if (!Expect(WaitEnd(4), "a stream that cannot seek plays to its end")) return false;
    if (!Expect(RaisedCode([&] { player_.Play(); }) == 4, "and cannot restart: code 4"))
      return false;
    player_.Close();
    return Expect(closes_ == 2, "and closes");
  }

  orbel::TMPEGPlayer player_;
  std::string in_, work_, fileWav_;
  int32_t length_ = 0;
  int ends_ = 0, opens_ = 0, closes_ = 0, restarts_ = 0;
  std::FILE* file_ = nullptr;
};

int Music(double seconds, std::vector<std::string> files) {
  orbel::SaverSetting.Music = std::move(files);
  orbel::SaverSetting.PlayMusic = true;
  orbel::SaverSetting.RandomMusic = false;
  orbel::SaverSetting.LoopMusic = false;
  orbel::TShowMusic& music = orbel::ProcessMusic();
  music.SetUseMediaPlayerForMp3(false);
  std::printf("start\n");
  std::fflush(stdout);
  music.StartMusic();
  PumpUntil([] { return false; }, seconds);
  music.ClearPlayList();
  music.StopMusic();
  std::printf("stopped\n");
  std::fflush(stdout);
  PumpUntil([] { return false; }, 2);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  orbel::Application().SetPump(&orbel::platform::Win32MessagePump());
#else
  static orbel::platform::HeadlessPump pump;
  orbel::Application().SetPump(&pump);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 4 && args[0] == "decode") return PlayOne(args[1], args[2], args[3].c_str());
  if (args.size() == 3 && args[0] == "play") return PlayOne(args[1], args[2], nullptr);
  if (args.size() == 4 && args[0] == "contract") {
    try {
      return Contract(args[1], args[2], args[3]).Run() ? 0 : 1;
    } catch (const orbel::TMPEGError& e) {
      std::printf("FAIL raised: %s (code %d)\n", e.what(), e.ErrorCode);
      return 1;
    }
  }
  if (args.size() >= 3 && args[0] == "music")
    return Music(std::atof(args[1].c_str()), {args.begin() + 2, args.end()});
  std::fprintf(stderr,
               "usage: mpeg_peer decode LIBDIR IN.mp3 OUT.wav | play LIBDIR IN.mp3 |"
               " contract LIBDIR IN.mp3 WORKDIR | music SECONDS FILE...\n");
  return 2;
}
