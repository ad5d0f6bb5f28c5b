#include "saver/picture_deck.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/random.h"

namespace orbel {

uint64_t HashPictureList(const TItemList& list) {
  // FNV-1a over the folded paths, each ended by a line break (which no
  // path holds), so ["ab", "c"] and ["a", "bc"] differ.
  uint64_t h = 14695981039346656037ull;
  const auto mix = [&h](unsigned char c) {
    h ^= c;
    h *= 1099511628211ull;
  };
  for (const std::string& path : list) {
    for (char c : path) mix(static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    mix('\n');
  }
  return h;
}

bool DealFits(const TDeal& deal, const TItemList& list) {
  return !list.empty() && list.size() <= static_cast<size_t>(std::numeric_limits<int32_t>::max()) &&
         deal.Count == static_cast<int32_t>(list.size()) && deal.List == HashPictureList(list) &&
         deal.Seed >= 0 && deal.Position >= 0 && deal.Position <= deal.Count && deal.Avoid >= -1 &&
         deal.Avoid < deal.Count;
}

std::vector<int32_t> DealOrder(const TDeal& deal) {
  const int32_t n = std::max(deal.Count, 0);
  std::vector<int32_t> order(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  SeededRandom draw(static_cast<uint32_t>(deal.Seed));
  // Fisher-Yates: every order equally likely.
  for (int32_t i = n - 1; i > 0; --i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(draw.Below(i + 1))]);
  // Trading the avoided first picture with a uniformly drawn other place
  // keeps every allowed order equally likely.
  if (n >= 2 && order[0] == deal.Avoid)
    std::swap(order[0], order[static_cast<size_t>(1 + draw.Below(n - 1))]);
  return order;
}

TPictureDeck::TPictureDeck(const TItemList& list, const std::optional<TDeal>& saved) {
  if (saved && DealFits(*saved, list)) {
    deal_ = *saved;
    order_ = DealOrder(deal_);
    return;
  }
  deal_.List = HashPictureList(list);
  deal_.Count =
      static_cast<int32_t>(std::min<size_t>(list.size(), std::numeric_limits<int32_t>::max()));
}

int32_t TPictureDeck::Next(const TRandomDraw& draw) {
  if (deal_.Count <= 0) return -1;
  if (order_.empty() || deal_.Position >= deal_.Count) {
    deal_.Avoid = order_.empty() ? -1 : order_.back();
    deal_.Seed = std::clamp(draw(std::numeric_limits<int32_t>::max()), 0,
                            std::numeric_limits<int32_t>::max() - 1);
    deal_.Position = 0;
    order_ = DealOrder(deal_);
  }
  return order_[static_cast<size_t>(deal_.Position++)];
}

}  // namespace orbel
