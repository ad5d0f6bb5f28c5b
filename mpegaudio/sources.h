// The byte sources of the library: a file, or the caller's stream served
// through the callbacks that Open was given.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "mpegaudio/frame_reader.h"
#include "mpegaudio/mpegdll.h"

namespace mpegaudio {

class FileSource final : public ByteSource {
 public:
  // Null when the file cannot be opened for reading.
  static std::unique_ptr<FileSource> Open(const std::string& name);
  ~FileSource() override;
  size_t Read(uint8_t* buffer, size_t size) override;
  bool SeekTo(int64_t offset) override;
  bool Failed() const override { return failed_; }

 private:
  explicit FileSource(std::FILE* file) : file_(file) {}
  std::FILE* file_;
  bool failed_ = false;
};

struct StreamCallbacks {
  mpegdll::OpenStreamProc open = nullptr;
  mpegdll::CloseStreamProc close = nullptr;
  mpegdll::RestartStreamProc restart = nullptr;
  mpegdll::ReadStreamProc read = nullptr;
  mpegdll::SeekStreamProc seek = nullptr;
  mpegdll::GetStreamSizeProc size = nullptr;
  void* context = nullptr;
  bool Complete() const { return open && close && restart && read && seek && size; }
};

// The caller's stream: opened through the open callback when made, closed
// through the close callback when destroyed. Reads may come from the
// library's own thread.
class CallbackSource final : public ByteSource {
 public:
  explicit CallbackSource(const StreamCallbacks& callbacks);
  ~CallbackSource() override;
  size_t Read(uint8_t* buffer, size_t size) override;
  // The start through the restart callback, any other offset through the
  // seek callback; never on a stream that said it cannot seek.
  bool SeekTo(int64_t offset) override;
  bool Failed() const override { return failed_; }
  bool Nonseekable() const { return nonseekable_; }
  // The stream's size in bytes, or -1 when it does not say.
  int64_t Size() const;

 private:
  StreamCallbacks callbacks_;
  void* stream_ = nullptr;
  bool nonseekable_ = false;
  bool failed_ = false;
};

}  // namespace mpegaudio
