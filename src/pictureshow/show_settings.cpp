/*
 * ApplySettings first sets the fixed layout: client-aligned, centred, unstretched, no own
 * background. It then copies the settings' colour, pace, caption, size and transparency into the
 * control and its preparation options. Last, outside the preview, it loads the background picture.
 * The background kind stays plain colour unless that load succeeds.
 */
#include "pictureshow/show_settings.h"

#include <memory>

namespace orbel {

// Each speed maps to a Step and Delay pair. For example, 3 gives Step 4 every 30 ms at most.
std::optional<TEffectSpeed> EffectSpeedOf(int32_t effectSpeed2) {
  switch (effectSpeed2) {
    case 1: return TEffectSpeed{10, 1};
    case 2: return TEffectSpeed{6, 20};
    case 3: return TEffectSpeed{4, 30};
    case 4: return TEffectSpeed{2, 30};
    case 5: return TEffectSpeed{1, 30};
    default: return std::nullopt;
  }
}

Result<void> ApplySettings(const TSaverSetting& setting, TCustomOrbelscreen& control,
                           TShowWindow window) {
  const bool preview = window == TShowWindow::kPreview;
  control.SetAlign(alClient);
  control.SetAutoSize(false);
  control.SetBgMode(bmNone);
  control.SetCenter(true);
  control.SetStretch(false);
  control.SetStretchFine(false);
  // Before the background picture is read: it is flattened onto this colour.
  control.SetColor(setting.BackgroundColor);

  TPicturePreparation& preparation = control.Preparation();
  TPreparationOptions& o = preparation.Options;
  o.PreviewMode = preview;
  // MotionZoom=0 keeps the whole picture in view: the picture stands
  // still, so nothing is kept for frames that would change nothing.
  o.KeepMotionSource = setting.Motion && setting.MotionZoom > 0;
  o.SizeMode = setting.ImageSize;
  o.Formats = setting.MoreFormats ? PictureFormats::More : PictureFormats::Classic;

  // An out-of-range speed leaves the control's current step and delay untouched.
  if (const auto speed = EffectSpeedOf(setting.EffectSpeed2)) {
    control.SetStep(speed->Step);
    control.SetDelay(speed->Delay);
  }

  o.CaptionPosition = setting.CaptionPosition;
  o.CaptionX = setting.CaptionX;
  o.CaptionY = setting.CaptionY;
  o.CaptionFont.Name = setting.CaptionFontName;
  o.CaptionFont.Size = setting.CaptionFontSize;
  o.CaptionFont.Color = setting.CaptionFontColor;
  o.CaptionFont.Bold = setting.CaptionFontBold;
  o.CaptionFont.Italic = setting.CaptionFontItalic;
  o.CaptionFont.Underline = setting.CaptionFontUnderline;
  o.CaptionFont.StrikeOut = setting.CaptionFontStrikeout;

  control.TransparentMode = setting.TransparentMode;
  control.TransparentColor = setting.TransparentModeColor;

  // Set to colour before any early return, so a preview, colour mode or failed load all end with
  // the colour background.
  o.BackgroundKind = kBackgroundColor;
  if (preview || setting.Back_Mode_UseColor) return Success();
  const std::string& file = setting.Back_Image_Filename;
  // A missing file fails here. The background stays colour, and any earlier BackgroundPicture is
  // left as it was.
  if (!preparation.Files().FileExists(file)) return Error{"background picture not found: " + file};
  // An existing picture object is reused and refilled by the load.
  if (!o.BackgroundPicture) o.BackgroundPicture = std::make_unique<TPicture>();
  if (Result<void> r = preparation.LoadPictureFile(*o.BackgroundPicture, file); !r) return r;
  // Reached only after a successful load.
  o.BackgroundKind = setting.Back_Image_UseTiled ? kBackgroundTiled : kBackgroundStretched;
  return Success();
}

}  // namespace orbel
