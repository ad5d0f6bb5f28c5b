// libFuzzer target: the no-repeat deal file, which lives in the user's
// folder where anything may overwrite it. Any bytes must come back as a
// deal or a one-line error; a deal must be in range, survive a round trip
// through the writer, and give a whole round in which the avoided picture
// does not come first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "saver/deal_file.h"

using orbel::fuzz::Check;
using orbel::fuzz::CheckFailureLine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const orbel::Result<orbel::TDeal> deal = orbel::ParseDeal(bytes);
  CheckFailureLine(deal, "");
  if (!deal) return 0;
  Check(deal->Count >= 1 && deal->Position >= 0 && deal->Position <= deal->Count &&
        deal->Avoid >= -1 && deal->Avoid < deal->Count && deal->Seed >= 0);
  Check(orbel::ParseDeal(orbel::SerializeDeal(*deal)) == *deal);
  // A round's order costs memory by the count; a file may name any count
  // up to 2^31, which the saver only accepts for a list that long.
  if (deal->Count <= 4096) {
    std::vector<int32_t> order = orbel::DealOrder(*deal);
    if (deal->Count >= 2) Check(order.front() != deal->Avoid);
    std::sort(order.begin(), order.end());
    for (int32_t i = 0; i < deal->Count; ++i) Check(order[static_cast<size_t>(i)] == i);
  }
  return 0;
}
