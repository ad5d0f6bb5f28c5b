// TMPEGError: the one exception of the MPEG audio player, a message and a
// one-byte code. Codes 0 to 5 are the library's (LastError), with the
// messages of MpegErrorMessage; the player adds its own above them.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace orbel {

class TMPEGError : public std::runtime_error {
 public:
  TMPEGError(const std::string& message, uint8_t code)
      : std::runtime_error(message), ErrorCode(code) {}
  uint8_t ErrorCode;
};

// The player's own codes.
constexpr uint8_t kMpegErrorNoStream = 254;     // "Can't play non-specified stream"
constexpr uint8_t kMpegErrorStreamName = 253;   // StreamName does not fit its 512-byte buffer
constexpr uint8_t kMpegErrorOutFilename = 252;  // OutFilename does not fit its 260-byte buffer

// The message of a library code: the table's for 0 to 5, a text naming the
// code for any other.
std::string MpegErrorMessage(int32_t code);

}  // namespace orbel
