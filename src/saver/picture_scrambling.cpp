/*
 * XORs each byte with kPictureScrambleMask in place, so a second call restores them.
 */
#include "saver/picture_scrambling.h"

namespace orbel {

void ScramblePictureBytes(std::string& bytes) {
  for (char& c : bytes) c = static_cast<char>(static_cast<uint8_t>(c) ^ kPictureScrambleMask);
}

}  // namespace orbel
