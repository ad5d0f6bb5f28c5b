// The settings record applied to a control when a show starts: the speed
// table, every display option, and the background picture's cases
// (preview, colour mode, missing or broken file, tiled or stretched).
#include "pictureshow/show_settings.h"

#include <gtest/gtest.h>

#include "support/memory_file_system.h"

namespace orbel::testing {
namespace {

// The background file exists only in each case's MemoryFileSystem, never on disk.
const char kBackFile[] = "C:\\Savers\\back.gif";

// Reads a fixture from the real test data folder. The control under test is given only the
// in-memory file system.
std::string TestPicture(const char* name) {
  return *platform::SystemFileSystem().ReadFile(std::string(ORBEL_TEST_DATA_DIR) + "/pictures/" +
                                                name);
}

TEST(ShowSettings, SpeedSelectsStepAndDelay) {
  struct Case {
    int32_t speed;
    std::optional<TEffectSpeed> pace;
  };
  // Speeds 1 to 5 each name a step and delay pair; for example, speed 2 gives step 6 and delay 20.
  // 0, 6, 9 and -1 name none.
  const Case cases[] = {
      {1, TEffectSpeed{10, 1}}, {2, TEffectSpeed{6, 20}}, {3, TEffectSpeed{4, 30}},
      {4, TEffectSpeed{2, 30}}, {5, TEffectSpeed{1, 30}}, {0, std::nullopt},
      {6, std::nullopt},        {9, std::nullopt},        {-1, std::nullopt},
  };
  MemoryFileSystem files;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "EffectSpeed2 " << c.speed);
    EXPECT_EQ(EffectSpeedOf(c.speed), c.pace);
    // A fresh control per case, set to step 7 and delay 70, so a speed with no pair shows up as an
    // untouched pace.
    TOrbelscreen control(files);
    control.SetStep(7);
    control.SetDelay(70);
    TSaverSetting setting;
    setting.EffectSpeed2 = c.speed;
    // Applying succeeds even for a speed outside the table.
    EXPECT_TRUE(ApplySettings(setting, control, TShowWindow::kFullScreen));
    // Any other value leaves the pace the control had.
    const TEffectSpeed expected = c.pace.value_or(TEffectSpeed{7, 70});
    EXPECT_EQ(control.Step(), expected.Step);
    EXPECT_EQ(control.Delay(), expected.Delay);
  }
}

TEST(ShowSettings, DisplayOptionsCaptionAndTransparency) {
  MemoryFileSystem files;
  TOrbelscreen control(files);
  // Start from the opposite of what a show needs, so every option must be set.
  control.SetAutoSize(true);
  control.SetBgMode(bmStretched);
  control.SetCenter(false);
  control.SetStretch(true);
  control.SetStretchFine(true);
  // A reference into the control, so the checks below see what ApplySettings wrote there.
  TPreparationOptions& o = control.Preparation().Options;
  // Bold and StrikeOut are not in the expected font below, so the settings' font must replace the
  // whole style, not merge with it.
  o.CaptionFont.Bold = o.CaptionFont.StrikeOut = true;
  o.CaptionText = "kept";

  TSaverSetting setting;
  setting.ImageSize = 2;
  setting.BackgroundColor = 0x00102030;
  setting.CaptionPosition = 5;
  setting.CaptionX = -4;
  setting.CaptionY = 700;
  setting.CaptionFontName = "Arial";
  setting.CaptionFontSize = 14;
  setting.CaptionFontColor = 0x0000FF00;
  setting.CaptionFontItalic = setting.CaptionFontUnderline = true;
  setting.RandomPosition = true;
  setting.TransparentMode = true;
  setting.TransparentModeColor = 0x00FF00FF;
  // A preview window is expected to set PreviewMode. The second apply below, for full screen,
  // clears it.
  ASSERT_TRUE(ApplySettings(setting, control, TShowWindow::kPreview));

  // The control must fill its parent, not size itself, with no background mode and centred,
  // unstretched pictures.
  EXPECT_EQ(control.Align(), alClient);
  EXPECT_FALSE(control.AutoSize());
  EXPECT_EQ(control.BgMode(), bmNone);
  EXPECT_TRUE(control.Center());
  EXPECT_FALSE(control.Stretch() || control.StretchFine());
  EXPECT_EQ(control.Color(), 0x00102030);
  EXPECT_EQ(o.SizeMode, 2);
  EXPECT_TRUE(o.PreviewMode);
  EXPECT_EQ(o.CaptionPosition, 5);
  EXPECT_EQ(o.CaptionX, -4);
  EXPECT_EQ(o.CaptionY, 700);
  TFont font;
  font.Name = "Arial";
  font.Size = 14;
  font.Color = 0x0000FF00;
  font.Italic = font.Underline = true;
  EXPECT_EQ(o.CaptionFont, font) << "the style set is the settings' alone";
  EXPECT_TRUE(control.TransparentMode);
  EXPECT_EQ(control.TransparentColor, 0x00FF00FF);
  // Per picture, the runner's: the caption text, and RandomPosition, which
  // takes effect only from the second picture of a show.
  EXPECT_EQ(o.CaptionText, "kept");
  EXPECT_FALSE(o.RandomPosition);

  // The motion source is kept only when the settings ask for motion, as the second apply checks.
  EXPECT_FALSE(o.KeepMotionSource) << "kept without [Extras] Motion";

  setting.Motion = true;
  ASSERT_TRUE(ApplySettings(setting, control, TShowWindow::kFullScreen));
  EXPECT_FALSE(o.PreviewMode);
  EXPECT_TRUE(o.KeepMotionSource);
}

TEST(ShowSettings, BackgroundPictureOnlyWhereItCanBeUsed) {
  struct Case {
    const char* label;
    TShowWindow window;
    bool useColor, tiled;
    // Other than gif, the text here is written to the file as raw bytes. "GIF89a" holds only a
    // signature, so it cannot be decoded.
    const char* file;  // what kBackFile holds; null: no such file
    uint8_t kind;
    bool ok;
  };
  const char* gif = "gif";
  const Case cases[] = {
      {.label = "tiled",
       .window = TShowWindow::kFullScreen,
       .useColor = false,
       .tiled = true,
       .file = gif,
       .kind = kBackgroundTiled,
       .ok = true},
      {.label = "stretched",
       .window = TShowWindow::kFullScreen,
       .useColor = false,
       .tiled = false,
       .file = gif,
       .kind = kBackgroundStretched,
       .ok = true},
      {.label = "colour mode",
       .window = TShowWindow::kFullScreen,
       .useColor = true,
       .tiled = true,
       .file = gif,
       .kind = kBackgroundColor,
       .ok = true},
      {.label = "preview",
       .window = TShowWindow::kPreview,
       .useColor = false,
       .tiled = true,
       .file = gif,
       .kind = kBackgroundColor,
       .ok = true},
      {.label = "missing file",
       .window = TShowWindow::kFullScreen,
       .useColor = false,
       .tiled = true,
       .file = nullptr,
       .kind = kBackgroundColor,
       .ok = false},
      {.label = "broken file",
       .window = TShowWindow::kFullScreen,
       .useColor = false,
       .tiled = true,
       .file = "GIF89a",
       .kind = kBackgroundColor,
       .ok = false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MemoryFileSystem files;
    if (c.file) files.AddFile(kBackFile, c.file == gif ? TestPicture("transparent.gif") : c.file);
    TOrbelscreen control(files);
    // Starts from stretched, so a fall back to the plain colour is visible in BackgroundKind.
    control.Preparation().Options.BackgroundKind = kBackgroundStretched;  // from an earlier show
    TSaverSetting setting;
    setting.BackgroundColor = 0x00405060;
    setting.Back_Mode_UseColor = c.useColor;
    setting.Back_Image_UseTiled = c.tiled;
    setting.Back_Image_Filename = kBackFile;
    const Result<void> r = ApplySettings(setting, control, c.window);
    // A missing or broken file makes the result fail, yet the kind is still set, to colour.
    EXPECT_EQ(r.Ok(), c.ok);
    const TPreparationOptions& o = control.Preparation().Options;
    EXPECT_EQ(o.BackgroundKind, c.kind);
    if (c.kind != kBackgroundColor) {
      // Read onto the show's colour: the GIF's transparent white shows it.
      ASSERT_TRUE(o.BackgroundPicture && o.BackgroundPicture->HasGraphic());
      // Pixel 6,0 of the decoded background must show the show's BackgroundColor, set above.
      EXPECT_EQ(o.BackgroundPicture->Graphic()->Pixels.Pixel(6, 0), Bgr::FromColor(0x00405060));
    }
  }
}

}  // namespace
}  // namespace orbel::testing
