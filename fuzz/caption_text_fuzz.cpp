// libFuzzer target: a caption as the settings file gives it (font name,
// size, style and text, any bytes: UTF-8 when valid, else the Windows
// Latin-1 code page) measured and drawn by our text renderer onto a small
// picture at any position. Nothing may fail, and a measure is never
// negative.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_checks.h"
#include "platform/text_renderer.h"

using orbel::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // 4 bytes size, 1 byte style, 2 + 2 bytes position, then "name\ntext".
  if (size < 9) return 0;
  orbel::TFont font;
  std::memcpy(&font.Size, data, 4);
  font.Bold = data[4] & 1;
  font.Italic = data[4] & 2;
  font.Underline = data[4] & 4;
  font.StrikeOut = data[4] & 8;
  font.Color = 0x00FFFFFF;
  int16_t x = 0, y = 0;
  std::memcpy(&x, data + 5, 2);
  std::memcpy(&y, data + 7, 2);
  const std::string rest(reinterpret_cast<const char*>(data + 9), size - 9);
  const size_t newline = rest.find('\n');
  font.Name = newline == std::string::npos ? "MS Sans Serif" : rest.substr(0, newline);
  const std::string text = newline == std::string::npos ? rest : rest.substr(newline + 1);

  const orbel::Size measured = orbel::platform::MeasureText(font, text);
  Check(measured.Width >= 0 && measured.Height >= 0);
  orbel::Bitmap picture(64, 48);
  orbel::platform::DrawText(picture, x, y, font, text);
  return 0;
}
