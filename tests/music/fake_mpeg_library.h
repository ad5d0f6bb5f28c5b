// A fake mpegdll for the MPEG player's tests: the 19 functions of the
// contract as plain functions of the test program, served by a loader that
// can refuse to load or leave an export out. Every call but LastError is
// logged with its arguments, and a test makes any call fail by naming the
// error code LastError gives after it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mpegaudio/mpegdll.h"
#include "platform/library_loader.h"

namespace orbel::testing {

struct FakeMpegLibrary {
  std::vector<std::string> calls;
  // Export name -> code LastError gives after that call.
  std::map<std::string, int32_t> failAfter;
  int32_t lastError = 0;
  int32_t initResult = 1;
  int32_t playResult = 0;
  int32_t mode = 0;
  int32_t position = 0;
  int32_t length = 5000;
  uint8_t* endFlag = nullptr;
  // Open's arguments.
  std::string openedName;
  int32_t openMode = -1;
  void* context = nullptr;
  mpegdll::OpenStreamProc openStream = nullptr;
  mpegdll::CloseStreamProc closeStream = nullptr;
  mpegdll::RestartStreamProc restartStream = nullptr;
  mpegdll::ReadStreamProc readStream = nullptr;
  mpegdll::SeekStreamProc seekStream = nullptr;
  mpegdll::GetStreamSizeProc getStreamSize = nullptr;

  // The loader's side.
  bool loads = true;
  std::optional<std::string> missingExport;
  std::string loadedPath;
  std::vector<std::string> lookedUp;
  bool freed = false;

  // The library's thread reaching the end of the stream.
  void ReachEnd() const { *endFlag = 1; }
};

// The library every fake function works on; one test at a time.
FakeMpegLibrary& Fake();
// Starts a fresh fake.
FakeMpegLibrary& ResetFake();

class FakeLibraryLoader final : public platform::LibraryLoader {
 public:
  std::unique_ptr<platform::DynamicLibrary> Load(const std::string& path) override;
};

}  // namespace orbel::testing
