/*
 * Serves fake MPEG library functions through a loader: FakeLibraryLoader::Load records the path
 * and, unless loads is false, hands out a FakeLibrary whose Symbol answers from a fixed table of
 * function pointers, hiding missingExport. Every fake function works on the one FakeMpegLibrary
 * behind Fake(), logging a call string and setting lastError from failAfter by export name.
 * ResetFake replaces that object, so references kept from before it point to a destroyed fake.
 */
#include "fake_mpeg_library.h"

namespace orbel::testing {
namespace {

std::unique_ptr<FakeMpegLibrary> g_fake = std::make_unique<FakeMpegLibrary>();

// Sets lastError to failAfter's code for this export, or to 0, so a call not named there clears
// the previous call's error. Returns 0, which most fake functions pass on.
int32_t Called(const std::string& what, const std::string& name) {
  FakeMpegLibrary& f = Fake();
  f.calls.push_back(what);
  const auto it = f.failAfter.find(name);
  f.lastError = it == f.failAfter.end() ? 0 : it->second;
  return 0;
}

int32_t MPEGDLL_CALL Init() {
  // The logged result is dropped; Init returns initResult, 1 unless the test changes it.
  Called("init", "init");
  return Fake().initResult;
}
int32_t MPEGDLL_CALL Deinit() { return Called("deinit", "deinit"); }
int32_t MPEGDLL_CALL Open(const char* name, int32_t mode, mpegdll::OpenStreamProc a,
                          mpegdll::CloseStreamProc b, mpegdll::RestartStreamProc c,
                          mpegdll::ReadStreamProc d, mpegdll::SeekStreamProc e,
                          mpegdll::GetStreamSizeProc g, void* context) {
  FakeMpegLibrary& f = Fake();
  // A null name is recorded as "<null>".
  f.openedName = name ? name : "<null>";
  f.openMode = mode;
  f.openStream = a;
  f.closeStream = b;
  f.restartStream = c;
  f.readStream = d;
  f.seekStream = e;
  f.getStreamSize = g;
  f.context = context;
  // After Open, GetPlayerMode reports 1 until a test sets mode.
  f.mode = 1;
  return Called("Open", "Open");
}
int32_t MPEGDLL_CALL Pause(int32_t flag) {
  return Called("Pause " + std::to_string(flag), "Pause");
}
int32_t MPEGDLL_CALL Restart() { return Called("Restart", "Restart"); }
int32_t MPEGDLL_CALL Stop() { return Called("Stop", "Stop"); }
int32_t MPEGDLL_CALL SetPriority(int32_t p) {
  return Called("SetPriority " + std::to_string(p), "SetPriority");
}
int32_t MPEGDLL_CALL SetOutputDevice(int32_t device, const char* name) {
  return Called("SetOutputDevice " + std::to_string(device) + " " + name, "SetOutputDevice");
}
int32_t MPEGDLL_CALL Play(int32_t start, int32_t end, uint8_t* flag) {
  // Keeps the caller's flag so ReachEnd can set it as the library's thread would.
  Fake().endFlag = flag;
  Called("Play " + std::to_string(start) + " " + std::to_string(end), "Play");
  return Fake().playResult;
}
int32_t MPEGDLL_CALL Close() { return Called("Close", "Close"); }
int32_t MPEGDLL_CALL GetFrequency() { return Called("GetFrequency", "GetFrequency"); }
int32_t MPEGDLL_CALL GetBitrate() { return Called("GetBitrate", "GetBitrate"); }
int32_t MPEGDLL_CALL GetLayer() { return Called("GetLayer", "GetLayer"); }
int32_t MPEGDLL_CALL GetPlayerMode() {
  Called("GetPlayerMode", "GetPlayerMode");
  return Fake().mode;
}
int32_t MPEGDLL_CALL GetCurrentPos() {
  Called("GetCurrentPos", "GetCurrentPos");
  return Fake().position;
}
int32_t MPEGDLL_CALL GetLength() {
  Called("GetLength", "GetLength");
  return Fake().length;
}
int32_t MPEGDLL_CALL ResetPlayerMode() { return Called("ResetPlayerMode", "ResetPlayerMode"); }
int32_t MPEGDLL_CALL Seek(int32_t) { return Called("Seek", "Seek"); }
// Neither logs nor resets the code, so a test reads the code left by the call before it.
int32_t MPEGDLL_CALL LastError() { return Fake().lastError; }

const std::map<std::string, void*>& Exports() {
  // Built once; its keys, with lowercase "init" and "deinit", are the only names Symbol resolves.
  static const std::map<std::string, void*> exports = {
      {"init", reinterpret_cast<void*>(Init)},
      {"deinit", reinterpret_cast<void*>(Deinit)},
      {"Open", reinterpret_cast<void*>(Open)},
      {"Pause", reinterpret_cast<void*>(Pause)},
      {"Restart", reinterpret_cast<void*>(Restart)},
      {"Stop", reinterpret_cast<void*>(Stop)},
      {"SetPriority", reinterpret_cast<void*>(SetPriority)},
      {"SetOutputDevice", reinterpret_cast<void*>(SetOutputDevice)},
      {"Play", reinterpret_cast<void*>(Play)},
      {"Close", reinterpret_cast<void*>(Close)},
      {"GetFrequency", reinterpret_cast<void*>(GetFrequency)},
      {"GetBitrate", reinterpret_cast<void*>(GetBitrate)},
      {"GetLayer", reinterpret_cast<void*>(GetLayer)},
      {"GetPlayerMode", reinterpret_cast<void*>(GetPlayerMode)},
      {"GetCurrentPos", reinterpret_cast<void*>(GetCurrentPos)},
      {"GetLength", reinterpret_cast<void*>(GetLength)},
      {"ResetPlayerMode", reinterpret_cast<void*>(ResetPlayerMode)},
      {"Seek", reinterpret_cast<void*>(Seek)},
      {"LastError", reinterpret_cast<void*>(LastError)},
  };
  return exports;
}

class FakeLibrary final : public platform::DynamicLibrary {
 public:
  void* Symbol(const std::string& name) const override {
    FakeMpegLibrary& f = Fake();
    // Every looked-up name is logged, unknown ones too.
    f.lookedUp.push_back(name);
    // missingExport is checked before the table, so a real export can be made to look absent.
    if (f.missingExport == name) return nullptr;
    const auto it = Exports().find(name);
    return it == Exports().end() ? nullptr : it->second;
  }
  void Free() override { Fake().freed = true; }
};

}  // namespace

FakeMpegLibrary& Fake() { return *g_fake; }

FakeMpegLibrary& ResetFake() {
  g_fake = std::make_unique<FakeMpegLibrary>();
  return *g_fake;
}

std::unique_ptr<platform::DynamicLibrary> FakeLibraryLoader::Load(const std::string& path) {
  // The path is recorded even when loading is refused.
  Fake().loadedPath = path;
  if (!Fake().loads) return nullptr;
  return std::make_unique<FakeLibrary>();
}

}  // namespace orbel::testing
