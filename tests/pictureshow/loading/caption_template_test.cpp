// The caption template filled in: every field, dates by their formats,
// braces doubled and left open, unknown fields, and texts in UTF-8 and in
// the ANSI code page side by side.
#include "pictureshow/loading/caption_template.h"

#include <gtest/gtest.h>

#include "codecs/codec_fixtures.h"
#include "pictureshow/loading/picture_preparation.h"
#include "pictureshow/loading/test_host.h"
#include "support/memory_file_system.h"

namespace orbel {
namespace {

TEST(CaptionTemplate, TableOfTemplates) {
  CaptionFields photo;
  photo.Caption = "Sunset";
  photo.FileName = "/home/ann/Pictures/Wedding 2019/IMG_0042.JPG";
  photo.Date = CivilTime{2019, 6, 2, 9, 5, 7};
  photo.Title = "First dance";
  photo.Number = 3;
  photo.Count = 12;
  CaptionFields bare = photo;
  bare.Date.reset();
  bare.Title.clear();
  CaptionFields windows = photo;
  windows.FileName = "C:\\Fotos\\Caf\xe9\\x.jpg";  // a folder named in Windows-1252
  windows.Title = "\xc3\xa9t\xc3\xa9";             // a title in UTF-8
  CaptionFields atRoot = photo;
  atRoot.FileName = "C:\\x.jpg";

  struct Case {
    const char* text;
    const CaptionFields& fields;
    std::string want;
  };
  const Case cases[] = {
      {"{caption}", photo, "Sunset"},
      {"{name} | {base} | {folder}", photo, "IMG_0042.JPG | IMG_0042 | Wedding 2019"},
      {"{date}", photo, "02 June 2019"},
      {"{date:%e %b %y, %H:%M:%S}", photo, "2 Jun 19, 09:05:07"},
      {"{date:%d.%m.%Y} 100%", photo, "02.06.2019 100%"},
      {"{date:%Q %% %}", photo, "%Q % %"},
      {"{title} ({n}/{count})", photo, "First dance (3/12)"},
      {"{date} {title}", bare, " "},
      {"{{date}} {{ }} }", photo, "{date} { } }"},
      {"{unknown} {Date} {date", photo, "{unknown} {Date} {date"},
      {"{{{caption}}}", photo, "{Sunset}"},
      {"", photo, ""},
      {"{folder}", atRoot, ""},
      // ANSI and UTF-8 mixed: all of it in UTF-8; ANSI alone stays ANSI.
      {"{folder}: {title}", windows, "Caf\xc3\xa9: \xc3\xa9t\xc3\xa9"},
      {"{folder} \xb7 {n}", windows, "Caf\xe9 \xb7 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandCaptionTemplate(c.text, c.fields), c.want) << c.text;
}

TEST(CaptionTemplate, KnowsItsFields) {
  for (const char* name :
       {"caption", "name", "base", "folder", "date", "date:%Y", "title", "n", "count"})
    EXPECT_TRUE(IsCaptionField(name)) << name;
  for (const char* name : {"", "Caption", "dates", "count "})
    EXPECT_FALSE(IsCaptionField(name)) << name;
  EXPECT_EQ(UnknownCaptionFields("{date} {Date} {{x}} {} {a{n} {open"),
            (std::vector<std::string>{"Date", "", "a{n"}));
}

// A loaded picture's caption is the template filled in from the same
// bytes the picture came from (the file read once), whether it was loaded
// whole or fitted ahead: the pixels equal the classic caption of the
// filled-in text. A blank result draws nothing.
TEST(TemplateCaption, DrawsTheFilledTemplateAsTheClassicCaption) {
  using testing::ExifBlockOf;
  using testing::ExifText;
  testing::MemoryFileSystem files;
  const std::vector<uint8_t> jpeg = testing::PictureBytes("gradient.jpg");
  const std::vector<uint8_t> dated =
      testing::WithExifSegment(jpeg, ExifBlockOf({{0x0132, 2, ExifText("2019:06:22 14:05:09")}}));
  files.AddFile("/photos/Wedding/dated.jpg", std::string(dated.begin(), dated.end()));
  files.AddFile("/photos/Trip/plain.jpg", std::string(jpeg.begin(), jpeg.end()));
  files.modified["/photos/Trip/plain.jpg"] = {2021, 3, 4, 5, 6, 7};
  files.AddFile("/photos/Trip/unknown.jpg", std::string(jpeg.begin(), jpeg.end()));

  struct Case {
    const char* file;
    const char* text;
    std::string want;  // the classic caption drawn the same
  };
  const Case cases[] = {
      {"/photos/Wedding/dated.jpg", "{date} - {folder} ({n}/{count})",
       "22 June 2019 - Wedding (2/9)"},
      {"/photos/Trip/plain.jpg", "{caption}, {date:%b %Y}", "Sunset, Mar 2021"},
      {"/photos/Trip/unknown.jpg", "{date}{title}", ""},
      {"/photos/Trip/unknown.jpg", " {title} ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::TestHost whole(160, 90, 0, files), ahead(160, 90, 0, files),
        classic(160, 90, 0, files);
    for (testing::TestHost* h : {&whole, &ahead, &classic}) {
      h->prep.Options.CaptionPosition = kCaptionControlBottom;
      h->prep.Options.CaptionFont.Color = 0x00FFFFFF;
      h->prep.Options.CaptionText = h == &classic ? c.want : "Sunset";
      h->prep.Options.CaptionTemplate = h == &classic ? "" : c.text;
      h->prep.Options.PictureNumber = 2;
      h->prep.Options.PictureCount = 9;
    }
    const int readsBefore = files.ReadsOf(c.file);
    ASSERT_TRUE(whole.prep.LoadFromFile(c.file));
    EXPECT_EQ(files.ReadsOf(c.file), readsBefore + 1) << "read once";
    ASSERT_TRUE(classic.prep.LoadFromFile(c.file));
    const TFitRequest request = ahead.prep.FitRequest(c.file);
    const std::string bytes = *files.ReadFile(c.file, platform::kMaxFileBytes);
    PictureFacts facts;
    const Result<std::unique_ptr<TPicture>> fitted =
        FitPictureFile(request, platform::AsBytes(bytes), &facts);
    ASSERT_TRUE(fitted);
    ASSERT_TRUE(ahead.prep.LoadFitted(request, **fitted, facts));

    EXPECT_EQ(whole.prep.CaptionLine(), c.want);
    EXPECT_EQ(whole.picture.Graphic()->Pixels, classic.picture.Graphic()->Pixels);
    EXPECT_EQ(ahead.picture.Graphic()->Pixels, classic.picture.Graphic()->Pixels);
  }
}

}  // namespace
}  // namespace orbel
