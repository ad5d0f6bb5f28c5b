// The no-repeat order of the random show (NoRepeat with RandomImage): a
// shuffled deck of the picture list. Each round shows every picture once,
// in an order of its own, and the first picture of a round is never the
// last of the round before, so with two or more pictures none comes twice
// in a row.
//
// A deal is kept as its seed, not as its order: the order is replayed from
// the seed by a generator of its own, so what is remembered between runs
// stays a few numbers however long the list is. The deal also names the
// list it was made for (its length and a hash of its paths), so a list that
// changed is told apart and dealt anew.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "saver/show_choices.h"
#include "settings/saver_setting.h"

namespace orbel {

struct TDeal {
  uint64_t List = 0;     // HashPictureList of the list dealt
  int32_t Count = 0;     // its length
  int32_t Seed = 0;      // replays the round's order (0 to 2^31 - 2)
  int32_t Avoid = -1;    // the list position the round may not start with, -1 none
  int32_t Position = 0;  // pictures of the round dealt so far, 0 to Count

  friend bool operator==(const TDeal&, const TDeal&) = default;
};

// Names a list: its paths folded to lower case (the store compares paths
// without regard to case), in order. Equal lists give equal hashes.
uint64_t HashPictureList(const TItemList& list);

// True when deal is a round over list: same length and hash, the position
// within the round and the avoided picture on the list.
bool DealFits(const TDeal& deal, const TItemList& list);

// The round's order: every position 0 to Count - 1 once, shuffled by the
// seed; when Avoid would come first (and Count is at least 2) it changes
// place with one of the others, drawn as well.
std::vector<int32_t> DealOrder(const TDeal& deal);

class TPictureDeck {
 public:
  // A deck over list. It goes on with saved when that is a deal of this
  // very list; otherwise the first Next deals a new round.
  TPictureDeck(const TItemList& list, const std::optional<TDeal>& saved);

  // The list position of the next picture (-1 for an empty list). When the
  // round is used up a new one is dealt, its seed drawn from draw, starting
  // with any picture but the one just given.
  int32_t Next(const TRandomDraw& draw);

  // The deal with the position reached, for keeping between runs.
  const TDeal& Deal() const { return deal_; }

 private:
  TDeal deal_;
  std::vector<int32_t> order_;  // empty until a round is dealt or restored
};

}  // namespace orbel
