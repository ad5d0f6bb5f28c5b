/*
 * Implements the two byte sources the frame reader reads: a stdio file and the caller's callback
 * stream. Each records read failures in failed_, exposed through Failed; only the callback source
 * clears it, on SeekTo. The callback source opens the caller's stream in its constructor and
 * closes it in its destructor, so every other callback falls between them.
 */
#include "mpegaudio/sources.h"

#include <climits>

namespace mpegaudio {

std::unique_ptr<FileSource> FileSource::Open(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (!f) return nullptr;
  return std::unique_ptr<FileSource>(new FileSource(f));
}

FileSource::~FileSource() { std::fclose(file_); }

size_t FileSource::Read(uint8_t* buffer, size_t size) {
  const size_t got = std::fread(buffer, 1, size, file_);
  // End of file is a plain short read; only ferror marks failure.
  if (got < size && std::ferror(file_)) failed_ = true;
  return got;
}

bool FileSource::SeekTo(int64_t offset) {
#ifdef _WIN32
  const bool ok = _fseeki64(file_, offset, SEEK_SET) == 0;
#else
  const bool ok = fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
  // Clears end-of-file and error indicators so reads after the seek proceed.
  std::clearerr(file_);
  return ok;
}

CallbackSource::CallbackSource(const StreamCallbacks& callbacks) : callbacks_(callbacks) {
  uint8_t nonseekable = 0;
  // The open callback sets the handle passed to every later callback and says whether the stream
  // can seek.
  callbacks_.open(callbacks_.context, &nonseekable, &stream_);
  nonseekable_ = nonseekable != 0;
}

CallbackSource::~CallbackSource() { callbacks_.close(callbacks_.context, stream_); }

size_t CallbackSource::Read(uint8_t* buffer, size_t size) {
  // After a failure each read returns 0 until SeekTo resets it.
  if (failed_) return 0;
  // The callback counts in int32, so larger requests are cut to INT32_MAX.
  const int32_t want = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
  int32_t got = 0;
  uint8_t ok = 1;
  callbacks_.read(callbacks_.context, stream_, buffer, want, &got, &ok);
  // A handler that claims more than it was asked for is not believed.
  if (!ok || got < 0 || got > want) {
    failed_ = true;
    return 0;
  }
  return static_cast<size_t>(got);
}

bool CallbackSource::SeekTo(int64_t offset) {
  if (nonseekable_) return false;
  failed_ = false;
  // Offset 0 uses restart; others use seek with origin 0 and succeed only when the callback
  // reports that exact offset.
  if (offset == 0) {
    uint8_t ok = 0;
    callbacks_.restart(callbacks_.context, stream_, &ok);
    return ok != 0;
  }
  if (offset > INT32_MAX) return false;
  int32_t result = -1;
  callbacks_.seek(callbacks_.context, stream_, static_cast<int32_t>(offset), 0, &result);
  return result == offset;
}

int64_t CallbackSource::Size() const {
  int32_t size = -1;
  callbacks_.size(callbacks_.context, stream_, &size);
  // Any negative reported size means unknown.
  return size < 0 ? -1 : size;
}

}  // namespace mpegaudio
