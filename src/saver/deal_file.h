// Where and how a no-repeat deal is kept between runs: one small INI file
// per saver name in the user's state folder (never beside the saver), read
// at the first picture and replaced whole after each one.
//
// Keeping it is a convenience, never a condition: a file that is missing,
// unreadable, damaged or made for another list is simply not used (the show
// deals anew), and a file that cannot be written leaves the old one whole
// and the show going. Nothing is reported by the saver; the tool tells why.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "platform/file_system.h"
#include "saver/picture_deck.h"

namespace orbel {

// stateFolder (with its trailing separator) + saverName + ".deal"; empty
// when either is missing, which keeps no deal.
std::string DealFilePath(const std::optional<std::string>& stateFolder, std::string_view saverName);

std::string SerializeDeal(const TDeal& deal);
// The deal the bytes hold; a failure when a key is missing or out of its
// range (the list check is LoadDeal's).
Result<TDeal> ParseDeal(std::string_view bytes);

// The deal kept at path, when it is one of list. The failure says why not
// (missing, unreadable, damaged, made for another list).
Result<TDeal> LoadDeal(const platform::FileSystem& files, const std::string& path,
                       const TItemList& list);

// Replaces the file at path with deal, all at once, making its folder when
// needed. False when it could not: the old file is then as it was.
bool SaveDeal(platform::FileSystem& files, const std::string& path, const TDeal& deal);

}  // namespace orbel
