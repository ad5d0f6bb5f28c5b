// The settings dialog's model over a store in memory: what FormShow puts
// in the controls, what OK stores and writes, the exit-box interlock, the
// spin boxes, the links and what a link click may open.
#include "dialog/config_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/memory_file_system.h"

namespace orbel {
namespace {

using testing::MapRegistry;
using testing::MapShellNames;
using testing::MemoryFileSystem;

constexpr const char* kExe = "C:\\Savers\\Sunset.scr";
constexpr const char* kIni = "C:\\Savers\\Sunset.002";
constexpr const char* kReadme = "C:\\Program Files\\orbel\\Screensaver\\readme.txt";

using Edit = std::function<void(TSaverSetting&)>;

// The fixture's members are initialized in declaration order, and store is built from the four
// members above it while form is built from setting and store. Moving a line above the members it
// is built from would hand an unconstructed object to its constructor.
struct DialogTest : ::testing::Test {
  MemoryFileSystem fs;
  MapRegistry registry;
  MapShellNames shell;
  TSaverSetting setting;
  TSettingsStore store{fs, registry, shell, setting};
  TDistributeConfigModel form{setting, store};

  // Reads the settings file (if any) as start-up does, applies edit, shows.
  void Show(const Edit& edit = {}) {
    // The settings are located and then read, the edit runs after the read so it overrides the
    // file's values, and FormShow comes last so the controls reflect the edited record.
    store.LocateSettings(kExe);
    store.ReadSettings();
    if (edit) edit(setting);
    form.FormShow();
  }
};

// The names of the written keys whose values differ between two records.
std::set<std::string> DifferingKeys(const TSaverSetting& a, const TSaverSetting& b) {
  // Only keys marked kWritten are compared; any other key is skipped, so a field that is never
  // written cannot show up as a difference.
  std::set<std::string> names;
  for (const SettingKey& k : SettingKeys()) {
    if (k.Write != KeyWrite::kWritten) continue;
    std::visit(
        [&](auto member) {
          // Member holds a pointer to a field; std::visit hands the active alternative to the
          // generic lambda, so a.*member and b.*member pick the same field from each record. The
          // negated == needs only operator== from the field type.
          if (!(a.*member == b.*member)) names.insert(std::string(k.Key));
        },
        k.Member);
  }
  return names;
}

TEST_F(DialogTest, StartsFromTheReadersDefaults) {
  // The colour box's design value is the default colour too.
  EXPECT_EQ(form.BackcolorCb, TSaverSetting{}.BackgroundColor);

  // The folder exists but holds no settings file yet, so ReadSettings falls back to defaults. The
  // music list is made non-empty so the music box is shown and OK keeps PlayMusic; with an empty
  // list OK stores PlayMusic false, as OkStoresTheControlsAndWrites shows.
  fs.AddFolder("C:\\Savers");  // the saver's folder, without a settings file yet
  Show([](TSaverSetting& s) { s.Music = {"C:\\Music\\a.mp3"}; });
  // What the reader gives for a missing file: the record's defaults, the
  // background folder excepted (it lies under the support folder).
  const TSaverSetting defaults = setting;
  EXPECT_EQ(DifferingKeys(defaults, TSaverSetting{}), std::set<std::string>{"Back_Image_Path"});
  // Each control mirrors its own field in the record just read. The two sequence radios are
  // exclusive, and SizeRadio picks the size radio by the ImageSize value.
  EXPECT_EQ(form.IntervalEdit.Value(), defaults.ImageInterval);
  EXPECT_EQ(form.SpeedEdit.Value(), defaults.EffectSpeed2);
  EXPECT_EQ(form.BackcolorCb, defaults.BackgroundColor);
  EXPECT_EQ(form.RandomizeRadio.Checked, defaults.RandomImage);
  EXPECT_EQ(form.NormalizeRadio.Checked, !defaults.RandomImage);
  EXPECT_EQ(form.SizeRadio(static_cast<TSizeRadio>(defaults.ImageSize)).Checked, true);
  EXPECT_EQ(form.PlayMusicCheck.Checked, defaults.PlayMusic);
  EXPECT_EQ(form.MouseMoveCheck.Checked, defaults.MouseMove);
  EXPECT_EQ(form.MousePressCheck.Checked, defaults.MousePress);
  EXPECT_EQ(form.KeyboardCheck.Checked, defaults.KeyboardPress);
  EXPECT_EQ(form.ShowCursorCheck.Checked, defaults.ShowCursor);
  EXPECT_EQ(form.EscKeyCheck.Checked, defaults.OnlyEscKeyExit);

  // OK without an edit writes back what was read; only the caption box,
  // hidden with no caption position, stores "hide".
  const Result<void> written = form._BtnOKClick();
  ASSERT_TRUE(written.Ok()) << written.Message();
  TSaverSetting reread;
  // A second store over the same fs, registry and shell reads back what OK wrote, so the check
  // covers the file on disk and not only the record in memory.
  TSettingsStore again(fs, registry, shell, reread);
  again.LocateSettings(kExe);
  again.ReadSettings();
  EXPECT_EQ(DifferingKeys(reread, defaults), std::set<std::string>{"ForceHide"});
}

TEST_F(DialogTest, FormShowFillsTheOptions) {
  struct Case {
    const char* name;
    Edit edit;
    // The three flags give the checked state of the size radios for ImageSize 0, 1 and 2, in that
    // order.
    std::array<bool, 3> size;  // optimization, original, stretch
    bool shuffle;
    int32_t interval, speed;
    bool musicVisible, musicChecked, captionVisible, captionChecked;
  };
  const Case cases[] = {
      {.name = "defaults, no music, no caption",
       .edit = {},
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 3,
       .speed = 3,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "original size, list order",
       .edit =
           [](TSaverSetting& s) {
             s.ImageSize = 1;
             s.RandomImage = false;
           },
       .size = {0, 1, 0},
       .shuffle = false,
       .interval = 3,
       .speed = 3,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "stretch",
       .edit = [](TSaverSetting& s) { s.ImageSize = 2; },
       .size = {0, 0, 1},
       .shuffle = true,
       .interval = 3,
       .speed = 3,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "unknown size checks none",
       .edit = [](TSaverSetting& s) { s.ImageSize = 5; },
       .size = {0, 0, 0},
       .shuffle = true,
       .interval = 3,
       .speed = 3,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "values beyond the spin ranges",
       .edit =
           [](TSaverSetting& s) {
             // 0 is below the interval box's minimum of 1 and 9 is above the speed box's maximum
             // of 5, so FormShow shows the clamped values 1 and 5.
             s.ImageInterval = 0;
             s.EffectSpeed2 = 9;
           },
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 1,
       .speed = 5,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "values at the far bounds",
       .edit =
           [](TSaverSetting& s) {
             // 1000 is the interval's top and 1 is the speed's bottom. Both lie inside the ranges,
             // so they are shown unchanged.
             s.ImageInterval = 1000;
             s.EffectSpeed2 = 1;
           },
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 1000,
       .speed = 1,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "negative interval, huge speed",
       .edit =
           [](TSaverSetting& s) {
             // Even the extremes are clamped to the range ends: -7 shows as 1 and INT32_MAX shows
             // as 5, not as a wrapped number.
             s.ImageInterval = -7;
             s.EffectSpeed2 = 2147483647;
           },
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 1,
       .speed = 5,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "hidden boxes ignore their settings",
       .edit =
           [](TSaverSetting& s) {
             // With an empty music list and caption position 0, both boxes stay hidden and
             // unticked, even though these fields ask for music and a caption.
             s.PlayMusic = true;
             s.CaptionForceHide = false;
           },
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 3,
       .speed = 3,
       .musicVisible = false,
       .musicChecked = false,
       .captionVisible = false,
       .captionChecked = false},
      {.name = "music and caption shown",
       .edit =
           [](TSaverSetting& s) {
             // A non-empty music list shows the music box and a non-zero caption position shows
             // the caption box. The ticks then follow PlayMusic and the negation of
             // CaptionForceHide.
             s.Music = {"C:\\a.mp3"};
             s.PlayMusic = true;
             s.CaptionPosition = 3;
             s.CaptionForceHide = false;
           },
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 3,
       .speed = 3,
       .musicVisible = true,
       .musicChecked = true,
       .captionVisible = true,
       .captionChecked = true},
      {.name = "music off, caption forced off",
       .edit =
           [](TSaverSetting& s) {
             s.Music = {"C:\\a.mp3"};
             s.PlayMusic = false;
             s.CaptionPosition = 1;
             s.CaptionForceHide = true;
           },
       .size = {1, 0, 0},
       .shuffle = true,
       .interval = 3,
       .speed = 3,
       .musicVisible = true,
       .musicChecked = false,
       .captionVisible = true,
       .captionChecked = false},
  };
  // Each case builds its own record, store and model, so one case's edit cannot leak into the
  // next. The shared fs holds no settings file here, so every read starts from the defaults.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSaverSetting s;
    TSettingsStore st(fs, registry, shell, s);
    TDistributeConfigModel f(s, st);
    st.LocateSettings(kExe);
    st.ReadSettings();
    if (c.edit) c.edit(s);
    f.FormShow();
    EXPECT_EQ(f.OptimizationRadio.Checked, c.size[0]);
    EXPECT_EQ(f.OriginalRadio.Checked, c.size[1]);
    EXPECT_EQ(f.StretchRadio.Checked, c.size[2]);
    EXPECT_EQ(f.RandomizeRadio.Checked, c.shuffle);
    EXPECT_EQ(f.NormalizeRadio.Checked, !c.shuffle);
    EXPECT_EQ(f.IntervalEdit.Text(), std::to_string(c.interval));
    EXPECT_EQ(f.SpeedEdit.Text(), std::to_string(c.speed));
    EXPECT_EQ(f.PlayMusicCheck.Visible, c.musicVisible);
    EXPECT_EQ(f.PlayMusicCheck.Checked, c.musicChecked);
    EXPECT_EQ(f.CaptionCheck.Visible, c.captionVisible);
    EXPECT_EQ(f.CaptionCheck.Checked, c.captionChecked);
    // Whatever the case, the dialog opens on the Options page with the fixed hint pause.
    EXPECT_EQ(f.ActivePage, TConfigPage::kOptions);
    EXPECT_EQ(f.HintPauseMs, kDialogHintPauseMs);
  }
}

TEST_F(DialogTest, OkStoresTheControlsAndWrites) {
  // ImageSize=5 matches no size radio, which tests that OK leaves an unchecked size alone.
  fs.AddFile(kIni, "[Set]\nImageSize=5\nBackgroundColor=255\n");
  Show([](TSaverSetting& s) {
    s.EffectSpeed2 = 9;
    s.ImageInterval = 0;
  });
  // The reader keeps the unknown size 5 as it is rather than replacing it.
  ASSERT_EQ(setting.ImageSize, 5);
  // Typed text is taken without a focus loss; OK still reads the box's value, clamped from 2000 to
  // 1000 as the SpinBox cases show for 1001.
  form.IntervalEdit.Type("2000");  // OK by Enter: the box never lost the focus
  form.ClickSequenceRadio(TSequenceRadio::kNormalize);
  form.ClickExitCheck(TExitCheck::kMouseMove);
  // Ticking Esc greys the mouse-move box that was just ticked, but its tick stays and is stored.
  form.ClickExitCheck(TExitCheck::kEscKey);  // greys the box just ticked
  form.BackcolorCb = 0x00FF00;
  ASSERT_TRUE(form._BtnOKClick().Ok());
  EXPECT_TRUE(form.Closed);

  TSaverSetting reread;
  TSettingsStore again(fs, registry, shell, reread);
  again.LocateSettings(kExe);
  again.ReadSettings();
  // The same checks run against the record in memory and against the file read back through a
  // second store.
  for (const TSaverSetting* s : {&setting, &reread}) {
    EXPECT_EQ(s->ImageSize, 5);  // no size radio checked: the value stays
    EXPECT_EQ(s->ImageInterval, 1000);
    // The 9 set before FormShow was clamped to 5 by the speed box, and OK stores the box's value.
    EXPECT_EQ(s->EffectSpeed2, 5);
    EXPECT_FALSE(s->RandomImage);
    EXPECT_TRUE(s->MouseMove);  // disabled, still stored
    EXPECT_TRUE(s->OnlyEscKeyExit);
    EXPECT_EQ(s->BackgroundColor, 0x00FF00);
    EXPECT_FALSE(s->PlayMusic);        // empty music list
    EXPECT_TRUE(s->CaptionForceHide);  // caption position 0
  }

  // A second OK after a single radio click changes exactly one written key: the stretch radio
  // stores ImageSize 2.
  TSaverSetting before = setting;
  form.ClickSizeRadio(TSizeRadio::kStretch);
  ASSERT_TRUE(form._BtnOKClick().Ok());
  EXPECT_EQ(setting.ImageSize, 2);
  EXPECT_EQ(DifferingKeys(setting, before), std::set<std::string>{"ImageSize"});
}

TEST_F(DialogTest, OptionChecksTakeClicksOnlyWhenShown) {
  fs.AddFile(kIni, "[Set]\n");
  // Hidden (no music list, no caption position): a click, by keyboard say,
  // changes nothing.
  Show();
  // Both boxes are hidden, so these clicks are ignored and no tick changes.
  form.ClickOptionCheck(TOptionCheck::kPlayMusic);
  form.ClickOptionCheck(TOptionCheck::kCaption);
  EXPECT_FALSE(form.PlayMusicCheck.Checked);
  EXPECT_FALSE(form.CaptionCheck.Checked);

  // Shown: a click toggles and OK stores the new tick.
  TSaverSetting s;
  // A fresh store and model over the same file let Music and CaptionPosition be set between the
  // read and FormShow, which shows both boxes.
  TSettingsStore st(fs, registry, shell, s);
  TDistributeConfigModel f(s, st);
  st.LocateSettings(kExe);
  st.ReadSettings();
  s.Music = {"C:\\a.mp3"};
  s.CaptionPosition = 2;
  f.FormShow();
  // Both boxes start ticked from the read defaults, so one click each unticks them. OK then stores
  // PlayMusic false and CaptionForceHide true.
  f.ClickOptionCheck(TOptionCheck::kPlayMusic);
  f.ClickOptionCheck(TOptionCheck::kCaption);
  ASSERT_TRUE(f._BtnOKClick().Ok());
  EXPECT_FALSE(s.PlayMusic);
  EXPECT_TRUE(s.CaptionForceHide);
}

TEST_F(DialogTest, CancelStoresAndWritesNothing) {
  const std::string file = "[Set]\nImageInterval=7\n";
  fs.AddFile(kIni, file);
  Show();
  const TSaverSetting before = setting;
  form.IntervalEdit.Type("20");
  form.ClickExitCheck(TExitCheck::kKeyboard);
  // Button1Click cancels the dialog. The file bytes are unchanged, replaceCount 0 shows that no
  // replace was even attempted, and the record keeps every value it had.
  form.Button1Click();
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(fs.Bytes(kIni), file);
  EXPECT_EQ(fs.replaceCount, 0);
  EXPECT_TRUE(DifferingKeys(setting, before).empty());
}

// Even when the write fails, OK returns the error, still closes the dialog, and has already stored
// the typed 20 in the record; the file keeps its old bytes.
TEST_F(DialogTest, OkOnAReadOnlyFileStillCloses) {
  fs.AddFile(kIni, "[Set]\nImageInterval=7\n");
  fs.readOnly.insert(kIni);
  Show();
  form.IntervalEdit.Type("20");
  EXPECT_FALSE(form._BtnOKClick().Ok());
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(setting.ImageInterval, 20);
  EXPECT_EQ(fs.Bytes(kIni), "[Set]\nImageInterval=7\n");
}

TEST(SpinBox, TextValueAndFocusLoss) {
  struct Case {
    const char* text;
    int32_t value;
    const char* afterFocusLoss;
  };
  // Value clamps numbers into [1, 1000], so 1001 gives 1000 and 0 or -3 give 1. Text that does not
  // parse, including a trailing space and 99999999999 (beyond int32), gives the minimum 1 rather
  // than a clamp. A leading space is accepted, and "$10" reads as hex 16.
  const Case cases[] = {{"12", 12, "12"},       {"1", 1, "1"},          {"1000", 1000, "1000"},
                        {"1001", 1000, "1000"}, {"0", 1, "1"},          {"-3", 1, "1"},
                        {" 7", 7, " 7"},        {"$10", 16, "$10"},     {"abc", 1, "1"},
                        {"", 1, "1"},           {"12a", 1, "1"},        {"99999999999", 1, "1"},
                        {"7 ", 1, "1"},         {"-2147483648", 1, "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    TSpinBox box(1, 1000);
    box.Type(c.text);
    EXPECT_EQ(box.Value(), c.value);
    // On focus loss, text that did not parse or was clamped is rewritten to the value. Valid text
    // such as " 7" or "$10" keeps its spelling.
    box.LoseFocus();
    EXPECT_EQ(box.Text(), c.afterFocusLoss);
    EXPECT_EQ(box.Value(), c.value);
  }
}

TEST_F(DialogTest, ExitInterlock) {
  struct Case {
    bool showCursor, escOnly, enabled;
  };
  // The three exit boxes are enabled only when neither ShowCursor nor OnlyEscKeyExit is set; the
  // cursor and Esc boxes themselves stay enabled in every case.
  const Case cases[] = {
      {false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cursor " << c.showCursor << " esc " << c.escOnly);
    TSaverSetting s;
    s.MouseMove = true;
    s.MousePress = false;
    s.KeyboardPress = true;
    s.ShowCursor = c.showCursor;
    s.OnlyEscKeyExit = c.escOnly;
    // This uses the fixture's store without reading, so the record holds exactly the flags set
    // above.
    TDistributeConfigModel f(s, store);
    f.FormShow();
    for (TExitCheck box : {TExitCheck::kMouseMove, TExitCheck::kMousePress, TExitCheck::kKeyboard})
      EXPECT_EQ(f.ExitCheck(box).Enabled, c.enabled);
    EXPECT_TRUE(f.ShowCursorCheck.Enabled);
    EXPECT_TRUE(f.EscKeyCheck.Enabled);
    // A greyed box does not take a click.
    f.ClickExitCheck(TExitCheck::kMousePress);
    EXPECT_EQ(f.MousePressCheck.Checked, c.enabled);
  }

  // Ticking Esc greys the three boxes, unticking it brings them back with
  // their ticks.
  Show([](TSaverSetting& s) { s.MouseMove = true; });
  // Greying keeps the ticks: unticking Esc re-enables all three boxes with the ticks they had
  // before.
  form.ClickExitCheck(TExitCheck::kEscKey);
  EXPECT_FALSE(form.KeyboardCheck.Enabled);
  form.ClickExitCheck(TExitCheck::kEscKey);
  EXPECT_TRUE(form.MouseMoveCheck.Enabled && form.MousePressCheck.Enabled &&
              form.KeyboardCheck.Enabled);
  EXPECT_TRUE(form.MouseMoveCheck.Checked && form.MousePressCheck.Checked &&
              form.KeyboardCheck.Checked);
}

TEST_F(DialogTest, TitleAuthorAndLinks) {
  const std::string longHost(150, 'w');
  struct Case {
    const char* name;
    std::string website, email;
    std::string authorTop, webText;     // authorTop: "upper" or "lower"
    std::string authorOpens, webOpens;  // "" when nothing opens
  };
  const Case cases[] = {
      {.name = "web address with prefix",
       .website = "http://www.sunset.example/",
       .email = "",
       .authorTop = "upper",
       .webText = "www.sunset.example/",
       .authorOpens = "",
       .webOpens = "http://www.sunset.example/"},
      {.name = "prefix in capitals",
       .website = "HTTP://Sunset.Example",
       .email = "",
       .authorTop = "upper",
       .webText = "Sunset.Example",
       .authorOpens = "",
       .webOpens = "HTTP://Sunset.Example"},
      {.name = "mixed-case prefix",
       .website = "hTtP://a.example",
       .email = "",
       .authorTop = "upper",
       .webText = "a.example",
       .authorOpens = "",
       .webOpens = "hTtP://a.example"},
      {.name = "https is shown whole",
       .website = "https://a.example",
       .email = "",
       .authorTop = "upper",
       .webText = "https://a.example",
       .authorOpens = "",
       .webOpens = "https://a.example"},
      {.name = "no scheme is shown whole, opened as http",
       .website = "www.a.example",
       .email = "",
       .authorTop = "upper",
       .webText = "www.a.example",
       .authorOpens = "",
       .webOpens = "http://www.a.example"},
      {.name = "prefix not at the start",
       .website = "see http://a.example",
       .email = "",
       .authorTop = "upper",
       .webText = "see http://a.example",
       .authorOpens = "",
       .webOpens = ""},
      {.name = "long address shows 100 characters",
       .website = "http://" + longHost,
       .email = "",
       .authorTop = "upper",
       .webText = longHost.substr(0, 100),
       .authorOpens = "",
       .webOpens = "http://" + longHost},
      {.name = "web address and e-mail",
       .website = "http://a.example",
       .email = "me@a.example",
       .authorTop = "upper",
       .webText = "a.example",
       .authorOpens = "mailto:me@a.example",
       .webOpens = "http://a.example"},
      {.name = "e-mail only",
       .website = "",
       .email = "me@a.example",
       .authorTop = "upper",
       .webText = "me@a.example",
       .authorOpens = "",
       .webOpens = "mailto:me@a.example"},
      {.name = "neither",
       .website = "",
       .email = "",
       .authorTop = "lower",
       .webText = "",
       .authorOpens = "",
       .webOpens = ""},
      {.name = "program path",
       .website = "C:\\Windows\\notepad.exe",
       .email = "",
       .authorTop = "upper",
       .webText = "C:\\Windows\\notepad.exe",
       .authorOpens = "",
       .webOpens = ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSaverSetting s;
    s.Author = "Ann Marvane";
    s.ScrName = "Sunset";
    s.Website = c.website;
    s.ScrEmail = c.email;
    TDistributeConfigModel f(s, store);
    f.FormShow();
    EXPECT_EQ(f.title_label.Text, "Sunset");
    EXPECT_EQ(f.AuthorLabel.Text, "Ann Marvane");
    EXPECT_EQ(f.AuthorLabel.Top, c.authorTop == "upper" ? kAuthorLineTop : kWebsiteLineTop);
    EXPECT_EQ(f.WebsiteLabel.Text, c.webText);
    // An error result counts as "nothing opens", so it is compared as an empty string.
    const Result<std::string> author = f._TextWebsiteClick(TLinkLabel::kAuthorLabel);
    EXPECT_EQ(author.Ok() ? *author : "", c.authorOpens);
    const Result<std::string> web = f._TextWebsiteClick(TLinkLabel::kWebsiteLabel);
    EXPECT_EQ(web.Ok() ? *web : "", c.webOpens);
    // The tool link always returns the authoring tool's site, whatever the saver's own links are.
    EXPECT_EQ(f._TextWebsiteClick(TLinkLabel::kTextWebsite), std::string(kAuthoringToolWebsite));
  }
}

TEST_F(DialogTest, ToolTextsFollowHideOrbelText) {
  for (const bool hide : {false, true}) {
    SCOPED_TRACE(hide);
    TSaverSetting s;
    s.HideOrbelText = hide;
    TDistributeConfigModel f(s, store);
    f.FormShow();
    // HideOrbelText hides the two tool texts and the caption label, and makes a click on the tool
    // link fail.
    EXPECT_EQ(f._TextWebsite.Visible, !hide);
    EXPECT_EQ(f._Textorbel.Visible, !hide);
    EXPECT_EQ(f.CaptionLabel.Visible, !hide);
    EXPECT_EQ(f._TextWebsiteClick(TLinkLabel::kTextWebsite).Ok(), !hide);
  }
}

TEST(LinkOpenTarget, OnlyWebAndMailAddressesOpen) {
  struct Case {
    std::string hint, opens;  // opens "" when nothing may open
  };
  const Case cases[] = {
      {"http://a.example/x?y=1", "http://a.example/x?y=1"},
      {"HTTPS://a.example", "HTTPS://a.example"},
      {"mailto:me@a.example", "mailto:me@a.example"},
      {"MailTo:me@a.example?subject=Hi there", "MailTo:me@a.example?subject=Hi there"},
      {"a.example", "http://a.example"},
      {"a.example:8080/x", "http://a.example:8080/x"},
      {"a.example/path:with-colon", "http://a.example/path:with-colon"},
      {"", ""},
      {"C:\\Windows\\System32\\calc.exe", ""},
      {"c:/windows/notepad.exe", ""},
      {"\\\\server\\share\\run.exe", ""},
      {"..\\run.bat", ""},
      {"/usr/bin/xterm", ""},
      {"file:///C:/run.exe", ""},
      {"FILE:C:\\run.exe", ""},
      {"C:\\Links\\site.url", ""},
      {"javascript:alert(1)", ""},
      {"ms-settings:display", ""},
      {"cmd /c calc", ""},
      {"calc.exe -x", ""},
      {"http://a.example\r\nC:\\run.exe", ""},
      {"a.example\t", ""},
      {"http://a.example/\" --new-window C:\\run.exe", ""},
      {"mailto:me@a.example\" /x", ""},
      {std::string("http://a\0b", 10), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("hint \"" + c.hint + "\"");
    const Result<std::string> r = LinkOpenTarget(c.hint);
    if (c.opens.empty()) {
      EXPECT_FALSE(r.Ok()) << *r;
    } else {
      EXPECT_EQ(r, c.opens) << (r.Ok() ? "" : r.Message());
    }
  }
}

// The third tab flag and the read-me page follow the file: with NoUserSetting, the first two tabs
// are hidden and the dialog opens on the read-me page. That tab is shown only if the read-me has
// text, while without NoUserSetting all three tabs stay visible.
TEST_F(DialogTest, ReadmeAndNoUserSetting) {
  struct Case {
    const char* name;
    bool noUserSetting;
    const char* readme;  // nullptr: no file
    std::array<bool, 3> tabs;
    TConfigPage page;
    size_t lines;
  };
  const Case cases[] = {
      {.name = "options, read-me",
       .noUserSetting = false,
       .readme = "Hello\r\nWorld\r\n",
       .tabs = {1, 1, 1},
       .page = TConfigPage::kOptions,
       .lines = 2},
      {.name = "options, no read-me",
       .noUserSetting = false,
       .readme = nullptr,
       .tabs = {1, 1, 1},
       .page = TConfigPage::kOptions,
       .lines = 0},
      {.name = "no user setting, read-me",
       .noUserSetting = true,
       .readme = "Hello",
       .tabs = {0, 0, 1},
       .page = TConfigPage::kReadme,
       .lines = 1},
      {.name = "no user setting, no read-me",
       .noUserSetting = true,
       .readme = nullptr,
       .tabs = {0, 0, 0},
       .page = TConfigPage::kReadme,
       .lines = 0},
      {.name = "no user setting, empty read-me",
       .noUserSetting = true,
       .readme = "",
       .tabs = {0, 0, 0},
       .page = TConfigPage::kReadme,
       .lines = 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryFileSystem files;
    // Each case gets its own file system, so the read-me exists only in the cases that add it.
    // NoUserSetting is set after LocateSettings and without a read, so no file can override it.
    if (c.readme) files.AddFile(kReadme, c.readme);
    TSaverSetting s;
    TSettingsStore st(files, registry, shell, s);
    st.LocateSettings(kExe);
    s.NoUserSetting = c.noUserSetting;
    TDistributeConfigModel f(s, st);
    f.FormShow();
    EXPECT_EQ(f.TabVisible, c.tabs);
    EXPECT_EQ(f.ActivePage, c.page);
    EXPECT_EQ(f.Memo1.size(), c.lines);
  }
}

TEST(TextLines, LineEndsAndNul) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // Lines end at "\r\n", "\n" or a lone "\r", and a final line end adds no empty line, so "\r\n"
  // gives one empty line. Text stops at a NUL. The three bytes at the very start are dropped, but
  // the same bytes elsewhere are kept.
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\nc\rd\n", {"a", "b", "c", "d"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {std::string("ab\0cd\nef", 8), {"ab"}},
      {"\xEF\xBB\xBF" "Caf\xC3\xA9\r\n", {"Caf\xC3\xA9"}},
      {"a\xEF\xBB\xBF", {"a\xEF\xBB\xBF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(TextLines(c.text), c.lines);
  }
}

// The Pictures page (the Linux dialog's) over a saver in a Linux folder:
// what OK writes into [Pictures].
struct PicturesPageTest : DialogTest {
  // These Linux paths shadow the fixture's constants inside this fixture only.
  static constexpr const char* kExe = "/home/u/Sunset/Sunset.scr";
  static constexpr const char* kIni = "/home/u/Sunset/Sunset.002";

  // The file's text from "[Pictures]" up to the next section (or its end).
  std::string PicturesSection() const {
    const std::string text = fs.Bytes(kIni);
    const size_t at = text.find("[Pictures]");
    if (at == std::string::npos) return "";
    // The search starts one byte past the section's own bracket, so the slice runs up to the next
    // section header. With no later header, npos keeps the rest of the file.
    const size_t next = text.find('[', at + 1);
    return text.substr(at, next == std::string::npos ? std::string::npos : next - at);
  }

  void Show(const std::string& file) {
    registry.present = false;
    // The file is added before locating and reading. Unlike the fixture's Show, this one applies
    // no edit before FormShow.
    fs.AddFile(kIni, file);
    store.LocateSettings(kExe);
    store.ReadSettings();
    form.FormShow();
  }
};

TEST_F(PicturesPageTest, OkWritesTheListInTheSameWrite) {
  Show(
      "[Set]\r\nImageInterval=7\r\n[Pictures]\r\n; the coast\r\nbeach.jpg=1\r\nold.jpg=0\r\n"
      "gone.jpg=1\r\nsunset.jpg=1\r\n[captions]\r\nbeach.jpg=The beach\r\n");
  // Rows come from the [Pictures] lines in file order: the comment line is not a row, and a value
  // of 0 makes a row disabled.
  ASSERT_EQ(form.Pictures.Rows().size(), 4u);
  EXPECT_EQ(form.Pictures.Rows()[0].Shown, "beach.jpg");
  EXPECT_TRUE(form.Pictures.Rows()[0].Enabled);
  EXPECT_FALSE(form.Pictures.Rows()[1].Enabled);

  // Index 2 is the third row, gone.jpg; an index past the end is ignored.
  form.Pictures.Remove(2);   // gone.jpg
  form.Pictures.Remove(99);  // past the end: nothing
  // Added entries are enabled and follow the last kept item. A folder is written with a trailing
  // slash, a file in the saver's folder is written by its name alone, and the '=' in its name is
  // written as "**".
  ASSERT_TRUE(form.Pictures.AddFolder("/srv/photos"));
  ASSERT_TRUE(form.Pictures.AddFile("/home/u/Sunset/a=b.jpg"));
  form.IntervalEdit.SetValue(9);
  ASSERT_TRUE(form._BtnOKClick());
  // The kept items keep their lines and values (old.jpg stays off), the
  // comment stays, the new ones follow the last item; the interval went in
  // the same write.
  EXPECT_EQ(PicturesSection(),
            "[Pictures]\r\n; the coast\r\nbeach.jpg=1\r\nold.jpg=0\r\nsunset.jpg=1\r\n"
            "/srv/photos/=1\r\na**b.jpg=1\r\n");
  // The interval and the list go into a single write, and the captions section after [Pictures]
  // stays byte for byte.
  EXPECT_NE(fs.Bytes(kIni).find("ImageInterval=9\r\n"), std::string::npos);
  EXPECT_NE(fs.Bytes(kIni).find("[captions]\r\nbeach.jpg=The beach\r\n"), std::string::npos);
}

TEST_F(PicturesPageTest, ListUntouchedIsNotWritten) {
  // Duplicates and odd spacing stay exactly as they are when the page was
  // not used: OK writes no [Pictures] line.
  const std::string pictures = "[Pictures]\nbeach.jpg = 1\nBEACH.JPG=1\nx.jpg\n";
  Show("[Set]\nImageInterval=7\n" + pictures);
  form.IntervalEdit.SetValue(8);
  ASSERT_TRUE(form._BtnOKClick());
  EXPECT_EQ(PicturesSection(), pictures);
  EXPECT_NE(fs.Bytes(kIni).find("ImageInterval=8\n"), std::string::npos);
}

TEST_F(PicturesPageTest, AFileWithoutTheSectionGetsIt) {
  Show("[Set]\nImageInterval=7\n");
  EXPECT_TRUE(form.Pictures.Rows().empty());
  // A file outside the saver's folder keeps its full path. The new section takes the file's "\n"
  // line ends.
  ASSERT_TRUE(form.Pictures.AddFile("/srv/photos/beach.jpg"));
  ASSERT_TRUE(form._BtnOKClick());
  EXPECT_EQ(PicturesSection(), "[Pictures]\n/srv/photos/beach.jpg=1\n");
}

}  // namespace
}  // namespace orbel
