// bmp_variants: the bitmap variants of bmp_variants.h as files, and the
// Linux build's pictures of them, for the Wine test that compares the
// Windows builds' pictures with these.
//
//   bmp_variants write DIR            writes every variant (readable and
//                                     malformed) into DIR
//   bmp_variants decode OUTDIR FILE...  decodes each FILE as the Linux build
//                                     does (see decode_files.h)
//
// Exit code 0 when every step behaved, 1 otherwise, 2 on bad arguments.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bmp_variants/bmp_variants.h"
#include "bmp_variants/decode_files.h"

namespace {

int Write(const std::string& dir) {
  int failures = 0;
  std::vector<orbel::testing::BmpVariant> all = orbel::testing::ReadableBmpVariants();
  for (auto& v : orbel::testing::MalformedBmpVariants()) all.push_back(std::move(v));
  for (const auto& v : all) {
    std::ofstream out(dir + "/" + v.Name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.Bytes.data()),
              static_cast<std::streamsize>(v.Bytes.size()));
    if (!out) {
      std::fprintf(stderr, "bmp_variants: cannot write %s/%s\n", dir.c_str(), v.Name.c_str());
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "write" && argc == 3) return Write(argv[2]);
  if (command == "decode" && argc >= 4)
    return orbel::testing::DecodeFilesTo(argv[2], '/',
                                         std::vector<std::string>(argv + 3, argv + argc)) == 0
               ? 0
               : 1;
  std::fprintf(stderr, "usage: bmp_variants write DIR | bmp_variants decode OUTDIR FILE...\n");
  return 2;
}
