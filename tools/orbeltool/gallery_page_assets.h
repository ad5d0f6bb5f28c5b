// The style sheet and the script the gallery page carries inline.
#pragma once

namespace orbeltool {

extern const char kGalleryStyleSheet[];
// Reads the page's tiles (figure.tile with data-family, each with one
// checkbox whose value is the style number; a disabled box is a style no
// settings file can enable) and keeps #ini, #count and #note up to date.
extern const char kGalleryScript[];

}  // namespace orbeltool
