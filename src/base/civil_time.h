// A moment as a calendar and a clock on the wall show it, with no time zone:
// what a camera writes into a photo, and a file's modification time turned
// into the local time of the machine showing it.
#pragma once

#include <cstdint>
#include <optional>

namespace orbel {

struct CivilTime {
  int32_t Year = 0;    // 1 to 9999
  int32_t Month = 0;   // 1 to 12
  int32_t Day = 0;     // 1 to the month's last day
  int32_t Hour = 0;    // 0 to 23
  int32_t Minute = 0;  // 0 to 59
  int32_t Second = 0;  // 0 to 60 (a leap second)
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// The time when every field is in its range (the day within its month, leap
// years counted), else nothing.
inline std::optional<CivilTime> ValidCivilTime(const CivilTime& t) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.Year < 1 || t.Year > 9999 || t.Month < 1 || t.Month > 12) return std::nullopt;
  const bool leap = (t.Year % 4 == 0 && t.Year % 100 != 0) || t.Year % 400 == 0;
  const int32_t days = kDays[t.Month - 1] + (t.Month == 2 && leap ? 1 : 0);
  if (t.Day < 1 || t.Day > days || t.Hour < 0 || t.Hour > 23 || t.Minute < 0 || t.Minute > 59 ||
      t.Second < 0 || t.Second > 60)
    return std::nullopt;
  return t;
}

}  // namespace orbel
