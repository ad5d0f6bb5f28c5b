/*
 * Checks the items a settings file lists and reports each finding at a line the user can go to.
 * LintItems first turns every item the store skipped into a warning or note. It then flags
 * relative names that resolve only from the current folder, and UTF-8 names. After that it tries
 * each distinct picture the way the show would read it, then checks the music list, the background
 * picture and the splash. Line numbers come from ListedKeys, which resolves each key of a section
 * through the store; 0 means no line was found.
 */
#include "lint_items.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "base/text_encoding.h"
#include "codecs/exif_orientation.h"
#include "lint_settings_file.h"
#include "picture_builds.h"
#include "platform/headless/headless_pump.h"
#include "platform/media_device.h"
#include "platform/picture_decoders.h"
#include "saver/picture_scrambling.h"
#include "settings/ini/ini_text.h"
#include "settings/paths.h"

namespace orbeltool {

namespace {

using orbel::ItemListKind;
using orbel::SkipReason;

// One key of a list section, with the line it is on and the path the
// store resolved it to (empty when it did not resolve).
struct ListedKey {
  std::string Key;
  std::string Path;
  size_t Line = 0;
};

// Keys keep the document's order, so when several keys could match an item, the first listed wins
// in LineOf and FolderLineOf.
std::vector<ListedKey> ListedKeys(orbel::TSettingsStore& store, const orbel::IniDocument& doc,
                                  std::string_view section) {
  std::vector<ListedKey> keys;
  for (const std::string& key : doc.KeyNames(section)) {
    const orbel::Result<std::string> path = store.ResolveItemPath(key);
    keys.push_back({key, path ? *path : std::string(), KeyLine(doc, section, key)});
  }
  return keys;
}

// The line of the folder item a file or sub-folder comes from.
size_t FolderLineOf(const std::vector<ListedKey>& keys, const std::string& item) {
  // Only keys that resolved to a path ending in a separator count as folders. An item whose bytes
  // start with such a path takes that key's line, so with two nested folders listed, the one
  // listed first wins.
  for (const ListedKey& k : keys)
    if (!k.Path.empty() && orbel::IsPathSeparator(k.Path.back()) && item.starts_with(k.Path))
      return k.Line;
  return 0;
}

// The line of the key an item (a key as written, a path it resolved to, or
// a file of a folder item) comes from.
size_t LineOf(const std::vector<ListedKey>& keys, const std::string& item) {
  // Key text is compared without case and resolved paths exactly. An item matching neither falls
  // back to the folder lookup and may end at 0.
  for (const ListedKey& k : keys)
    if (orbel::SameTextNoCase(k.Key, item) || (!k.Path.empty() && k.Path == item)) return k.Line;
  return FolderLineOf(keys, item);
}

bool IsAddress(std::string_view item) { return item.find("://") != std::string_view::npos; }

// A name is relative when it is not empty, does not start with a separator, has no colon anywhere
// (no drive letter or address) and is no resource item.
bool IsRelative(std::string_view item) {
  return !item.empty() && !orbel::IsPathSeparator(item.front()) &&
         item.find(':') == std::string_view::npos && !item.starts_with("(Resource) ");
}

// A byte of 0x80 or more lies outside ASCII; names made only of ASCII are the same in UTF-8 and in
// an ANSI code page.
bool HasHighBytes(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Where the Linux build reads a name differently from the Windows builds.
std::string SeparatorHint(std::string_view item) {
  // Given only when this build separates folders with '/', the item holds a backslash, and it is
  // not an address.
  if (orbel::kSlashIsSeparator && item.find('\\') != std::string_view::npos && !IsAddress(item))
    return "; on Linux '\\' is part of a file name, so write '/' between folders";
  return "";
}

// An empty folder of its own, the current folder while the store resolves
// items as a saver started elsewhere (by the system) would.
class ElsewhereFolder {
 public:
  // mkdtemp creates the folder and replaces XXXXXX in place with its unique name. On any failure
  // path_ stays empty, and ResolvesElsewhere then skips the test.
  ElsewhereFolder() {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "orbeltool-XXXXXX").string();
    if (!ec && mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ElsewhereFolder() {
    std::error_code ec;
    // remove deletes only an empty folder, and the error code keeps a failure from throwing out of
    // the destructor.
    if (!path_.empty()) std::filesystem::remove(path_, ec);
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Whether the item resolves with the current folder elsewhere.
bool ResolvesElsewhere(orbel::TSettingsStore& store, const std::string& key,
                       const ElsewhereFolder& elsewhere) {
  // Returns true, so no warning is raised, whenever the test cannot be made. Otherwise it switches
  // the current folder, resolves, and switches back before returning, so later lookups see the
  // original folder.
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec || elsewhere.Path().empty()) return true;
  std::filesystem::current_path(elsewhere.Path(), ec);
  if (ec) return true;
  const bool found = static_cast<bool>(store.ResolveItemPath(key));
  std::filesystem::current_path(here, ec);
  return found;
}

void LintRelativeItems(orbel::TSettingsStore& store, const std::vector<ListedKey>& keys,
                       std::string_view section, LintReport& report) {
  // One temporary folder per call, removed when the function returns.
  ElsewhereFolder elsewhere;
  for (const ListedKey& k : keys) {
    // Unresolved keys, addresses and absolute names are passed over, so only relative names found
    // from the current folder are tested.
    if (k.Path.empty() || IsAddress(k.Key) || !IsRelative(k.Key)) continue;
    if (ResolvesElsewhere(store, k.Key, elsewhere)) continue;
    report.Warning(k.Line, "[" + std::string(section) + "] " + k.Key +
                               ": found only from the saver's own folder; the Linux program "
                               "starts there, but Windows starts savers in its system folder, "
                               "where this is skipped: write the full path (or, for a file "
                               "beside the saver, its name alone)");
  }
}

// The size callback answers every size with 1 by 1, and only success or failure of the decode is
// used.
bool DecodesAs(orbel::PictureKind kind, const std::string& bytes) {
  const orbel::Result<orbel::DecodedPicture> r =
      orbel::platform::DecodePicture(kind, orbel::platform::AsBytes(bytes), [](orbel::Size) {
        return orbel::Size{1, 1};
      });
  return static_cast<bool>(r);
}

// The findings of one listed picture; true when the Linux build shows it.
bool LintPicture(orbel::TSettingsStore& store, const orbel::TSaverSetting& s,
                 const std::string& path, size_t line, size_t encryptLine, LintReport& report) {
  const std::string item = "[Pictures] " + path;
  if (IsAddress(path)) {
    report.Warning(line, item + ": a web address; the show loads pictures from files only");
    return false;
  }
  // With MoreFormats off only the classic kinds count. A name the larger set knows gets its own
  // message saying how to enable it.
  const orbel::PictureFormats formats =
      s.MoreFormats ? orbel::PictureFormats::More : orbel::PictureFormats::Classic;
  const std::optional<orbel::PictureKind> kind = orbel::PictureKindOfFileName(path, formats);
  if (!kind) {
    if (orbel::PictureKindOfFileName(path, orbel::PictureFormats::More))
      report.Warning(line, item + ": shown only with [Extras] MoreFormats=1");
    else
      report.Warning(line, item + ": not a kind of picture the show reads ('" +
                               orbel::UpperExtension(path) + "'); the show skips it");
    return false;
  }
  if (*kind == orbel::PictureKind::Wmf || *kind == orbel::PictureKind::Emf) {
    report.Warning(line, item +
                             ": a metafile, shown only by the Windows builds (the Linux "
                             "build does not read metafiles)");
    return false;
  }
  // Read through the store's file access, then passed through ScramblePictureBytes when
  // ImageEncrypt is on, before decoding.
  orbel::Result<std::string> read = store.Files().ReadFile(path);
  if (!read) {
    report.Warning(line, item + ": cannot be read (" + read.Message() + "); the show skips it");
    return false;
  }
  std::string bytes = std::move(*read);
  if (s.ImageEncrypt) orbel::ScramblePictureBytes(bytes);
  const orbel::Result<orbel::DecodedPicture> decoded =
      orbel::platform::DecodePicture(*kind, orbel::platform::AsBytes(bytes), [](orbel::Size) {
        return orbel::Size{1, 1};
      });
  // On failure, the bytes go through ScramblePictureBytes once more and are decoded again. If that
  // works, the file and ImageEncrypt disagree, and the result is an error, since such a picture
  // never shows; if it fails, the result is a plain warning.
  if (!decoded) {
    std::string other = bytes;
    orbel::ScramblePictureBytes(other);
    if (DecodesAs(*kind, other)) {
      // The ImageEncrypt line is named only when KeyLine found that key, since it gives 0
      // otherwise.
      report.Error(line,
                   s.ImageEncrypt
                       ? item + ": not scrambled, but ImageEncrypt=1" +
                             (encryptLine ? " (line " + std::to_string(encryptLine) + ")" : "") +
                             " unscrambles every picture, so it is never shown; scramble it "
                             "with 'orbeltool scramble'"
                       : item +
                             ": stored scrambled, but ImageEncrypt is off, so it is never "
                             "shown; set ImageEncrypt=1 in [Set]");
    } else {
      report.Warning(line, item + ": cannot be shown (" + decoded.Message() + ")");
    }
    return false;
  }
  // For JPEG, the EXIF orientation turns the decoded size through OrientedSize before the build
  // limits are checked, while the message shows the decoded size.
  int orientation = 1;
  if (*kind == orbel::PictureKind::Jpeg)
    orientation = orbel::JpegExifOrientation(orbel::platform::AsBytes(bytes));
  const orbel::Size full = decoded->FullSize;
  const orbel::Size stored = orbel::OrientedSize(full, orientation);
  const PictureBuilds builds = BuildsShowingPicture(*kind, stored, s.ImageSize);
  const std::string size = std::to_string(full.Width) + "x" + std::to_string(full.Height);
  // Checked from widest to narrowest failure: no build at all, then only the Windows builds
  // failing, then only the Linux build failing. A picture fine everywhere gives no message.
  if (!builds.Linux && !builds.Windows)
    report.Warning(line, item + ": " + size + ", too large for every build: " + builds.Why);
  else if (!builds.Windows)
    report.Warning(line, item + ": " + size + ", never shown by the Windows builds: " + builds.Why);
  else if (!builds.Linux)
    report.Warning(line, item + ": " + size + ", never shown by the Linux build: " + builds.Why);
  // Only the Linux result counts toward shown, even for a picture the Windows builds can show.
  return builds.Linux;
}

void LintMusic(orbel::TSettingsStore& store, const orbel::IniDocument& doc,
               const std::vector<ListedKey>& keys, LintReport& report) {
  const orbel::TSaverSetting& s = store.Setting();
  // An empty list needs no check. A list with PlayMusic off gets one note at the PlayMusic line
  // and no per-file checks.
  if (s.Music.empty()) return;
  if (!s.PlayMusic) {
    report.Note(KeyLine(doc, "Set", "PlayMusic"), "PlayMusic=0: the music list is not played");
    return;
  }
  orbel::platform::HeadlessPump pump;
  // A media device over a headless pump opens each file as the Linux build would; without a device
  // the play test is skipped.
  std::unique_ptr<orbel::platform::MediaDevice> device =
      orbel::platform::CreateSystemMediaDevice(pump);
  bool mp3Told = false;
  for (size_t i = 0; i < s.Music.size(); ++i) {
    const std::string& file = s.Music[i];
    const size_t line = LineOf(keys, file);
    const std::string item = "[Music] " + file;
    // stops ends each warning below and depends on whether later files follow, since a bad file
    // ends the music there.
    const std::string stops = i + 1 < s.Music.size()
                                  ? "; the music stops there and the files after it never play"
                                  : "; the music stops there";
    if (store.DirectoryExists(file)) {
      report.Warning(line, item + ": a folder; the music list takes files only" + stops);
      continue;
    }
    // An MP3 without MediaPlayerMp3 goes through mpegdll.dll. A missing library is reported once,
    // at the first such file, and MP3 files are never opened on the device.
    if (orbel::UpperExtension(file) == ".MP3" && !s.MediaPlayerMp3) {
      if (!mp3Told && !store.Files().FileExists(store.ExeDir() + "mpegdll.dll")) {
        report.Warning(line, item +
                                 ": MP3 files play through mpegdll.dll, which is not beside "
                                 "the saver: the Windows builds play no MP3 unless the system has "
                                 "it" +
                                 stops);
        mp3Told = true;
      }
      continue;
    }
    if (!device) continue;
    const orbel::Result<void> opened = device->Open(file);
    // Close runs whether or not Open worked, so the device starts clean for the next file.
    device->Close();
    if (!opened)
      report.Warning(line, item + ": no player of the Linux build plays it (" + opened.Message() +
                               ")" + stops);
  }
}

// The background picture and the splash: a saver that asks for them but
// cannot have them shows the plain colour, or goes straight to its
// pictures, without a word.
void LintBackgroundAndSplash(orbel::TSettingsStore& store, const orbel::IniDocument& doc,
                             LintReport& report) {
  const orbel::TSaverSetting& s = store.Setting();
  // The background picture is checked only with the colour mode off. The first failing step of the
  // chain sets why, and an empty why means the picture can be used.
  if (!s.Back_Mode_UseColor) {
    const std::string& file = s.Back_Image_Filename;
    const orbel::PictureFormats formats =
        s.MoreFormats ? orbel::PictureFormats::More : orbel::PictureFormats::Classic;
    const std::optional<orbel::PictureKind> kind = orbel::PictureKindOfFileName(file, formats);
    std::string why;
    if (file.empty()) {
      why = "Back_Image_Filename is empty";
    } else if (!store.Files().FileExists(file)) {
      why = file + " not found";
    } else if (!kind) {
      why = file + " is not a kind of picture the show reads";
    } else if (orbel::Result<std::string> bytes = store.Files().ReadFile(file); !bytes) {
      why = bytes.Message();
    } else if (const auto decoded =
                   orbel::platform::DecodePicture(*kind, orbel::platform::AsBytes(*bytes), {});
               !decoded) {
      why = decoded.Message();
    }
    const size_t line = KeyLine(doc, "Set", "Back_Image_Filename");
    // When Back_Image_Filename is absent from the file, the warning goes to the Back_Mode_UseColor
    // line instead.
    if (!why.empty())
      report.Warning(line ? line : KeyLine(doc, "Set", "Back_Mode_UseColor"),
                     "[Set] Back_Mode_UseColor=0, but the background picture cannot be used (" +
                         why + "); the show uses the plain background colour");
  }
  // The splash is checked only for resolving, not decoding. Its line falls back to ShowSplash when
  // SplashImage is absent.
  if (s.ShowSplash && !store.ResolveItemPath(s.SplashImage))
    report.Warning(KeyLine(doc, "Set", "SplashImage") ? KeyLine(doc, "Set", "SplashImage")
                                                      : KeyLine(doc, "Set", "ShowSplash"),
                   "[Set] ShowSplash=1, but the splash picture '" + s.SplashImage +
                       "' is not found; the show starts with its pictures");
}

}  // namespace

void LintItems(orbel::TSettingsStore& store, const orbel::IniDocument& doc,
               const std::vector<orbel::SkippedItem>& skipped, LintReport& report) {
  const orbel::TSaverSetting& s = store.Setting();
  const std::vector<ListedKey> pictureKeys = ListedKeys(store, doc, "Pictures");
  const std::vector<ListedKey> musicKeys = ListedKeys(store, doc, "Music");

  std::map<ItemListKind, std::vector<ListedKey>> keysOf;  // resolved once per section
  for (const orbel::SkippedItem& item : skipped) {
    const std::string_view section = orbel::ItemListSection(item.List);
    const std::string text = "[" + std::string(section) + "] " + item.Item + ": " +
                             std::string(orbel::SkipReasonText(item.Reason));
    // A file or sub-folder a folder item gave points at that item.
    const bool fromFolder =
        item.Reason == SkipReason::kAlreadyListed || item.Reason == SkipReason::kFolderSeen ||
        item.Reason == SkipReason::kBeyondBounds || item.Reason == SkipReason::kNoUrl;
    // Keys are resolved lazily, at most once per list kind, and only for lists that have a skip
    // coming from a folder.
    if (fromFolder && !keysOf.contains(item.List))
      keysOf[item.List] = ListedKeys(store, doc, section);
    // A folder-made item is not a key, so its line is its folder key's line; any other skipped
    // item is looked up as a key of its section.
    const size_t line =
        fromFolder ? FolderLineOf(keysOf[item.List], item.Item) : KeyLine(doc, section, item.Item);
    // Only pictures and music are shown or played; the other lists are
    // read and never used.
    const bool used = item.List == ItemListKind::kPictures || item.List == ItemListKind::kMusic;
    // A skip the user chose (disabled, or already listed or seen) is a note. Any other skip of a
    // picture or music item is a warning, with the separator hint added.
    const bool chosen = item.Reason == SkipReason::kDisabled ||
                        item.Reason == SkipReason::kAlreadyListed ||
                        item.Reason == SkipReason::kFolderSeen;
    if (used && !chosen)
      report.Warning(line, text + SeparatorHint(item.Item));
    else
      report.Note(line, text);
  }
  LintRelativeItems(store, pictureKeys, "Pictures", report);
  LintRelativeItems(store, musicKeys, "Music", report);

  // Names in UTF-8 are found by the Linux build, which takes names as
  // bytes; the Windows builds look them up in the ANSI code page.
  for (const auto* keys : {&pictureKeys, &musicKeys})
    for (const ListedKey& k : *keys)
      if (!k.Path.empty() && HasHighBytes(k.Key) && orbel::IsValidUtf8(k.Key))
        report.Warning(k.Line, "[" + std::string(keys == &pictureKeys ? "Pictures" : "Music") +
                                   "] " + k.Key +
                                   ": a UTF-8 name; the Windows builds read names in the "
                                   "ANSI code page and do not find it");

  // Looked up once and passed to every picture, so a scrambling mismatch can name the ImageEncrypt
  // line.
  const size_t encryptLine = KeyLine(doc, "Set", "ImageEncrypt");
  size_t shown = 0;
  std::set<std::string> seen;
  // seen drops repeats, so each picture is read and reported once. The count in the error below
  // still uses the full list, repeats included.
  for (const std::string& picture : s.Pictures) {
    if (!seen.insert(picture).second) continue;
    if (LintPicture(store, s, picture, LineOf(pictureKeys, picture), encryptLine, report)) ++shown;
  }
  if (s.Pictures.empty())
    report.Error(0, "[Pictures] gives no picture: the saver shows only its background");
  else if (shown == 0)
    report.Error(0, "none of the " + std::to_string(s.Pictures.size()) +
                        " listed pictures can be shown: the saver shows only its background");
  LintMusic(store, doc, musicKeys, report);
  LintBackgroundAndSplash(store, doc, report);
}

}  // namespace orbeltool
