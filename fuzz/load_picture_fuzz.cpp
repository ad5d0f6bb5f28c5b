// Fuzzes the whole road of a picture file: the first byte picks the file
// type (JPEG, GIF, bitmap, icon), the rest is written to a file of that
// extension and loaded and prepared on a small control, as the show does.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pictureshow/loading/picture_preparation.h"

namespace {

class Control final : public orbel::TPicturePreparation {
 public:
  orbel::TPicture& HostPicture() override { return picture_; }
  orbel::TColor HostColor() const override { return 0x00204060; }
  int32_t HostWidth() const override { return 64; }
  int32_t HostHeight() const override { return 48; }

 private:
  orbel::TPicture picture_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* kExtensions[] = {".jpg", ".gif", ".bmp", ".ico"};
  const std::string path = "/tmp/load_picture_fuzz_" + std::to_string(getpid()) +
                           kExtensions[data[0] % 4];
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);
  Control control;
  control.SizeMode = data[0] / 4 % 3;
  control.RandomPosition = data[0] & 0x80;
  control.LoadFromFile(path);
  std::remove(path.c_str());
  return 0;
}
