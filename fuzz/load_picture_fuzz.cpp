// Fuzzes the whole road of a picture file: the first byte picks the file
// type (JPEG, GIF, bitmap, icon) and how it is fitted and placed, the rest
// is the file, read from a folder in memory and loaded and prepared on a
// small control, as the show does.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "pictureshow/loading/picture_preparation.h"
#include "support/memory_file_system.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* kNames[] = {"C:\\p\\picture.jpg", "C:\\p\\picture.gif", "C:\\p\\picture.bmp",
                                 "C:\\p\\picture.ico"};
  const char* name = kNames[data[0] % 4];
  orbel::testing::MemoryFileSystem files;
  files.AddFile(name, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  orbel::TPreparationOptions options;
  options.SizeMode = data[0] / 4 % 3;
  options.RandomPosition = data[0] & 0x80;
  orbel::TPicture picture;
  orbel::TPicturePreparation preparation(std::move(options), files, picture, {64, 48}, 0x00204060);
  (void)preparation.LoadFromFile(name);
  return 0;
}
