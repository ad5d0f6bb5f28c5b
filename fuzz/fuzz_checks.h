// What the fuzz targets of our readers check of every answer: a failure is
// one line naming the kind of file (the loader appends the file name), and
// any broken promise stops the run as a crash so libFuzzer keeps the input.
#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

#include "base/result.h"

namespace orbel::fuzz {

inline void Check(bool ok) {
  if (!ok) std::abort();
}

// A failed r says why in one line that starts with prefix.
template <typename T>
void CheckFailureLine(const Result<T>& r, std::string_view prefix) {
  if (!r)
    Check(r.Message().size() > prefix.size() && r.Message().starts_with(prefix) &&
          r.Message().find('\n') == std::string::npos);
}

}  // namespace orbel::fuzz
