// Picture decoders: the platform's picture classes as the loader sees them.
// Each decoder reads a whole file into a TGraphic (24-bit pixels plus an
// optional transparency mask) or reports why it could not. None of them
// throws; a result without a graphic is a failure and carries the reason.
//
// Linux: libjpeg-turbo, giflib and our own BMP and ICO readers.
// Windows: Windows Imaging Component, and GDI for metafiles.
#pragma once

#include <string>

#include "codecs/decoded_picture.h"

namespace orbel::platform {

// JPEG files. The Exif orientation, when present, is applied so the result
// is upright.
DecodeResult DecodeJpeg(const std::string& path, const MinimumSizeFn& minimumSize = {});

// GIF files: the first frame as a still picture at the logical screen size;
// transparent pixels (and the screen area the frame does not cover) are
// masked out.
DecodeResult DecodeGif(const std::string& path);

// The picture holder's own types, by the upper-case extension (dot
// included): ".BMP", ".ICO", ".WMF", ".EMF". Any other extension, and a type
// the platform cannot read, is an error.
DecodeResult LoadGraphicByExtension(const std::string& path, const std::string& upperExt);

}  // namespace orbel::platform
