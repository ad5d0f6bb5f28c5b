// A test program around the real MPEG audio library and the music play
// list, built natively and for Windows, run by tests/music_peer/*.sh and
// tests/wine/music_*_test.sh:
//
//   mpeg_peer decode LIBDIR IN.mp3 OUT.wav   IN through TMPEGPlayer to a
//        WAV file (the PCM file device); prints "length MS" and "end"
//   mpeg_peer play LIBDIR IN.mp3             IN through the sound device
//   mpeg_peer music SECONDS FILE...          the play list as the saver
//        runs it (list order, once): StartMusic, then after SECONDS
//        ClearPlayList and StopMusic, then two seconds more; prints each
//        track as it starts
//
// LIBDIR is the folder of the library (PathToDLL); "-" searches by name.
// Exit codes: 0 done, 1 the library or the file failed (the message on
// stderr), 2 bad arguments, 3 the end did not come within two minutes.
#include <chrono>
#include <cstdio>
#include <cstring>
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
  if (args.size() >= 3 && args[0] == "music")
    return Music(std::atof(args[1].c_str()), {args.begin() + 2, args.end()});
  std::fprintf(stderr,
               "usage: mpeg_peer decode LIBDIR IN.mp3 OUT.wav | play LIBDIR IN.mp3 |"
               " music SECONDS FILE...\n");
  return 2;
}
