// Picture files that must fail cleanly, read from tests/data/damaged (made
// by make_damaged.py; inputs a fuzz target found go there too): pictures
// declaring 30,000 x 30,000 pixels in every kind (today's formats too),
// pictures within the limit whose data stops at once, files cut short,
// garbage and empty files. Each is loaded and prepared for a 120 x 90 control after
// a good picture, as the show does: the load reports why, the good picture
// stays, the heap holds nothing more afterwards, and no picture of the
// declared size was ever made (the process's peak memory barely moves).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "hardening/memory_probe.h"
#include "pictureshow/loading/picture_preparation.h"
#include "platform/file_system.h"

namespace orbel {
namespace {

std::string Damaged(const std::string& name) {
  return std::string(ORBEL_TEST_DATA_DIR) + "/damaged/" + name;
}

TEST(LoadingFaults, MustFailCleanly) {
  struct Case {
    const char* file;
    const char* reason;  // part of the message
  };
  const Case cases[] = {
      {"huge_30000.bmp", "too large"},
      {"huge_30000_rle8.bmp", "too large"},
      {"huge_30000.gif", "too large"},
      {"huge_30000_frame.gif", "too large"},
      {"huge_30000.jpg", "JPEG"},
      {"huge_30000_progressive.jpg", "JPEG"},
      {"huge_30000.ico", "too large"},
      {"cut_short.jpg", "JPEG"},
      {"garbage.gif", "GIF"},
      {"header_only.bmp", "bitmap"},
      {"empty.jpg", "JPEG"},
      // Found by jpeg_decoder_fuzz: 329 bytes declaring 35,656 x 18,703
      // pixels, whose compressed data stops at a marker; decoded grey, it
      // took over a second.
      {"fuzz_scan_stops_early.jpg", "premature end of data segment"},
      // Today's formats, read by a saver with [Extras] MoreFormats=1.
      {"huge_30000.png", "PNG: picture too large"},
      {"huge_30000.tif", "TIFF: picture too large"},
      {"huge_16384.webp", "WebP: picture too large"},
      // 8,000 x 8,000 is within the limit: the picture's buffer is made,
      // but nothing the file lacks is ever written to it.
      {"big_8000_no_data.png", "PNG: "},
      {"big_8000_no_data.tif", "TIFF: "},
      {"big_8000_no_data.webp", "WebP: "},
      {"cut_short.png", "PNG: "},
      {"cut_short.tiff", "TIFF: "},
      {"cut_short.webp", "WebP: "},
      {"garbage.tif", "TIFF: "},
      {"empty.webp", "WebP: "},
      // Found by tiff_decoder_fuzz: 270 bytes whose error text from libtiff
      // held a line break.
      {"fuzz_message_line_break.tif", "TIFF: "},
  };
  platform::FileSystem& files = platform::SystemFileSystem();
  TPicture picture;
  TPreparationOptions options;
  options.SizeMode = 0;
  options.Formats = PictureFormats::More;
  TPicturePreparation preparation(std::move(options), files, picture, {120, 90}, 0x00102030);
  ASSERT_TRUE(preparation.LoadFromFile(std::string(ORBEL_TEST_DATA_DIR) + "/pictures/rgb24.bmp"));
  const Bitmap good = picture.Graphic()->Pixels;
  const long peakBefore = testing::PeakRssKiB();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const size_t heapBefore = testing::SampleProcess().HeapBytes;
    const Result<void> r = preparation.LoadFromFile(Damaged(c.file));
    ASSERT_FALSE(r);
    EXPECT_NE(r.Message().find(c.reason), std::string::npos) << r.Message();
    EXPECT_EQ(r.Message().find_first_of("\r\n"), std::string::npos) << "one line: " << r.Message();
    ASSERT_TRUE(picture.HasGraphic());
    EXPECT_EQ(picture.Graphic()->Pixels, good) << "the previous picture stays";
    // The message was the one thing made, and it is gone with r.
    EXPECT_LE(testing::SampleProcess().HeapBytes, heapBefore + 4096);
  }
  // A picture of 30,000 x 30,000 is 2.5 GiB; the largest thing any of these
  // may make is a JPEG's reduced-scale buffer, which is never filled.
  EXPECT_LT(testing::PeakRssKiB() - peakBefore, 128 * 1024);
}

}  // namespace
}  // namespace orbel
