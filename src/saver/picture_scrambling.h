// Scrambled pictures: a saver may store its list pictures scrambled (the
// setting ImageEncrypt), so that they are not plain picture files in the
// saver's folder. Every byte of the file is combined by exclusive-or with
// one fixed mask, the same for every byte and every file, which makes the
// scrambling its own inverse: the same call scrambles and unscrambles.
//
// The show unscrambles a picture into memory and decodes it from there;
// nothing unscrambled is ever written to disk. `orbeltool scramble` gives
// saver authors the same operation on files.
#pragma once

#include <cstdint>
#include <string>

namespace orbel {

// The mask of every scrambled picture byte. Changing it makes every
// picture scrambled with the old one unreadable.
constexpr uint8_t kPictureScrambleMask = 0x5A;

// Scrambles bytes in place, or unscrambles them: the same operation.
void ScramblePictureBytes(std::string& bytes);

}  // namespace orbel
