/*
 * Reads and writes the no-repeat deal as a small INI text under the section Deal. SerializeDeal
 * writes five keys and ParseDeal reads them back with range checks. LoadDeal adds the file checks
 * and DealFits against the current list, and SaveDeal makes the folder and then replaces the file.
 */
#include "saver/deal_file.h"

#include <charconv>

#include "base/str_to_int.h"
#include "settings/ini/ini_document.h"
#include "settings/paths.h"

namespace orbel {
namespace {

constexpr std::string_view kSection = "Deal";
// Far above any deal written here (a few dozen bytes): a larger file is
// not one of ours.
constexpr size_t kMaxDealBytes = 4096;

// Reads one key under Deal. A value StrToInt cannot read, or one outside low..high inclusive,
// gives nullopt, which the callers treat as damage.
std::optional<int32_t> ReadInt(const IniDocument& doc, std::string_view key, int32_t low,
                               int32_t high) {
  const std::optional<int32_t> v = StrToInt(doc.ReadString(kSection, key, ""));
  if (!v || *v < low || *v > high) return std::nullopt;
  return v;
}

}  // namespace

std::string DealFilePath(const std::optional<std::string>& stateFolder,
                         std::string_view saverName) {
  // stateFolder is joined as it stands, so it must already end with a separator: "/s/" and "orb"
  // give "/s/orb.deal".
  if (!stateFolder || stateFolder->empty() || saverName.empty()) return {};
  return *stateFolder + std::string(saverName) + ".deal";
}

std::string SerializeDeal(const TDeal& deal) {
  // Holds at most sixteen hex digits plus a zero byte. to_chars may write only the first 16 bytes,
  // so the last stays zero and the text stays terminated.
  char list[17] = {};
  (void)std::to_chars(list, list + 16, deal.List, 16);
  return "; The picture order of the no-repeat show, kept for its next start.\n"
         "[Deal]\n"
         "List=" +
         std::string(list) + "\n" + "Count=" + std::to_string(deal.Count) + "\n" +
         "Seed=" + std::to_string(deal.Seed) + "\n" + "Avoid=" + std::to_string(deal.Avoid) + "\n" +
         "Position=" + std::to_string(deal.Position) + "\n";
}

Result<TDeal> ParseDeal(std::string_view bytes) {
  const IniDocument doc = IniDocument::Parse(bytes);
  TDeal deal;
  const std::string list = doc.ReadString(kSection, "List", "");
  // The whole value must be 1 to 16 hex digits with nothing after them, which matches what
  // SerializeDeal writes.
  const auto [end, ec] = std::from_chars(list.data(), list.data() + list.size(), deal.List, 16);
  if (list.empty() || list.size() > 16 || ec != std::errc{} || end != list.data() + list.size())
    return Error{"damaged: no list hash"};
  // Count is read first because the ranges of Avoid and Position depend on it: Count 5 allows
  // Avoid -1..4 and Position 0..5. Its lower bound of 1 keeps *count - 1 from going below zero.
  const auto count = ReadInt(doc, "Count", 1, INT32_MAX);
  if (!count) return Error{"damaged: no picture count"};
  const auto seed = ReadInt(doc, "Seed", 0, INT32_MAX - 1);
  const auto avoid = ReadInt(doc, "Avoid", -1, *count - 1);
  const auto position = ReadInt(doc, "Position", 0, *count);
  if (!seed || !avoid || !position)
    return Error{"damaged: seed, avoid or position missing or out of range"};
  deal.Count = *count;
  deal.Seed = *seed;
  deal.Avoid = *avoid;
  deal.Position = *position;
  return deal;
}

Result<TDeal> LoadDeal(const platform::FileSystem& files, const std::string& path,
                       const TItemList& list) {
  if (path.empty()) return Error{"no state folder to keep a deal in"};
  // Checked before reading, so a deal not yet kept is told apart from an unreadable one.
  if (!files.FileExists(path)) return Error{"no deal kept yet"};
  Result<std::string> bytes = files.ReadFile(path, kMaxDealBytes);
  if (!bytes) return Error{"unreadable: " + bytes.Message()};
  Result<TDeal> deal = ParseDeal(*bytes);
  if (!deal) return deal;
  if (!DealFits(*deal, list)) return Error{"made for another picture list"};
  return deal;
}

bool SaveDeal(platform::FileSystem& files, const std::string& path, const TDeal& deal) {
  if (path.empty()) return false;
  const std::string folder = ExtractFilePath(path);
  // A path with no folder part needs no folder made.
  if (!folder.empty() && !files.CreateFolders(folder)) return false;
  return files.ReplaceFile(path, SerializeDeal(deal));
}

}  // namespace orbel
