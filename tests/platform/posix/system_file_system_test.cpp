// The real file system on Linux, in a temporary folder: replacement is
// whole or not at all, read-only files stay, listings hold files only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder in the system temporary folder, named by process id and test name,
// so parallel runs and different tests never share files; `files` refers to the single system file
// system and holds no per-test state.
struct SystemFiles : ::testing::Test {
  platform::FileSystem& files = platform::SystemFileSystem();
  fs::path dir;

  SystemFiles() {
    dir = fs::temp_directory_path() /
          ("orbel-files-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same process id and test name is cleared first, so
    // entry counts start at zero.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~SystemFiles() override {
    std::error_code ec;
    // Owner access is added back to the folder before removal, and the error_code overloads keep
    // the destructor from throwing if cleanup fails.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  size_t EntryCount() const {
    // Counts only the folder's direct entries, which is how the tests see that a replacement left
    // no temporary file beside the target.
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {}));
  }
};

TEST_F(SystemFiles, ReadAndReplace) {
  const std::string p = Path("s.002");
  EXPECT_FALSE(files.ReadFile(p));
  // Replacing a file that does not exist yet creates it.
  ASSERT_TRUE(files.ReplaceFile(p, "[Set]\r\n"));
  EXPECT_EQ(files.ReadFile(p), "[Set]\r\n");
  ::chmod(p.c_str(), 0640);
  ASSERT_TRUE(files.ReplaceFile(p, std::string("a\0b", 3)));
  EXPECT_EQ(files.ReadFile(p), std::string("a\0b", 3));
  // After the chmod to 0640, the replacement still shows owner read-write and group read, so
  // replacing keeps the old file's permission bits.
  EXPECT_EQ(fs::status(p).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file left behind";
  // The second argument is a byte limit; the three-byte file is over a limit of 2, so the read
  // fails.
  EXPECT_FALSE(files.ReadFile(p, 2)) << "larger than the limit";
  EXPECT_FALSE(files.ReadFile(dir.string())) << "a folder is not a file";
}

TEST_F(SystemFiles, FailedReplaceLeavesTheOldFile) {
  const std::string p = Path("ro.002");
  Write("ro.002", "old");
  ::chmod(p.c_str(), 0444);
  EXPECT_FALSE(files.ReplaceFile(p, "new"));
  EXPECT_EQ(files.ReadFile(p), "old");

  // A folder in the way, and a folder that does not exist.
  fs::create_directory(dir / "sub");
  EXPECT_FALSE(files.ReplaceFile(Path("sub"), "new"));
  EXPECT_FALSE(files.ReplaceFile(Path("none/x.002"), "new"));
  // Only ro.002 and sub remain: the failed replacements left no temporary files and did not create
  // the missing folder "none".
  EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(SystemFiles, ExistenceAndListing) {
  Write("b.JPG", "");
  Write("a.jpg", "");
  Write(".hidden.jpg", "");
  Write("c.gif", "");
  fs::create_directory(dir / "d.jpg");
  EXPECT_TRUE(files.FileExists(Path("a.jpg")));
  EXPECT_FALSE(files.FileExists(Path("d.jpg")));
  // A trailing slash after a regular file's name does not name an existing file.
  EXPECT_FALSE(files.FileExists(Path("a.jpg") + "/"));
  EXPECT_TRUE(files.DirectoryExists(Path("d.jpg")));
  EXPECT_TRUE(files.DirectoryExists(dir.string() + "/"));
  EXPECT_FALSE(files.DirectoryExists(Path("a.jpg")));

  // Each listing is sorted before comparing. The "*.jpg" pattern still matches b.JPG and
  // .hidden.jpg, but not the folder d.jpg or c.gif.
  for (const std::string& folder : {dir.string(), dir.string() + "/"}) {
    std::vector<std::string> names = files.ListFiles(folder, "*.jpg");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden.jpg", "a.jpg", "b.JPG"}));
  }
  // Listing a folder that does not exist gives an empty list rather than an error.
  EXPECT_TRUE(files.ListFiles(Path("none"), "*").empty());
}

// Folders are made with their parents; an existing one is fine, a file in
// the way is not.
// A rewrite of the same size within the same clock tick, or with its
// modification time set back, still changes the stamp.
TEST_F(SystemFiles, StampChangesWithTheContents) {
  const std::string p = Path("a.jpg");
  EXPECT_FALSE(files.FileStamp(p));
  EXPECT_FALSE(files.FileStamp(dir.string())) << "a folder is not a file";
  Write("a.jpg", "one");
  const std::optional<std::string> first = files.FileStamp(p);
  ASSERT_TRUE(first);
  EXPECT_EQ(files.FileStamp(p), first);
  const fs::file_time_type written = fs::last_write_time(p);
  ASSERT_TRUE(files.ReplaceFile(p, "two"));
  // "one" and "two" have the same length, and the old write time is put back. The stamp therefore
  // cannot come from size and modification time alone.
  fs::last_write_time(p, written);
  EXPECT_NE(files.FileStamp(p), first);
}

// The modification time in the local time of the machine: set from a
// local wall-clock time, it reads back as that time.
TEST_F(SystemFiles, ModificationTimeInLocalTime) {
  const std::string p = Path("a.jpg");
  EXPECT_FALSE(files.FileModified(p));
  EXPECT_FALSE(files.FileModified(dir.string())) << "a folder is not a file";
  Write("a.jpg", "one");
  struct tm local {};
  local.tm_year = 2019 - 1900;
  // tm_mon counts from zero, so 5 is June, read back as month 6. tm_isdst = -1 lets mktime decide
  // whether daylight saving applies.
  local.tm_mon = 5;
  local.tm_mday = 22;
  local.tm_hour = 14;
  local.tm_min = 5;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  const time_t at = mktime(&local);
  // utimes sets the access time and then the modification time, both to the same whole second.
  const struct timeval times[2] = {{at, 0}, {at, 0}};
  ASSERT_EQ(utimes(p.c_str(), times), 0);
  EXPECT_EQ(files.FileModified(p), (CivilTime{2019, 6, 22, 14, 5, 9}));
}

TEST_F(SystemFiles, FullPathFromTheCurrentFolder) {
  const fs::path before = fs::current_path();
  fs::current_path(dir);
  EXPECT_EQ(files.FullPath("a.jpg"), (fs::current_path() / "a.jpg").string());
  EXPECT_EQ(files.FullPath("/x/a.jpg"), "/x/a.jpg");
  // The test restores the working folder here; EXPECT failures above do not stop the test, so this
  // line always runs.
  fs::current_path(before);
}

TEST_F(SystemFiles, CreateFolders) {
  EXPECT_TRUE(files.CreateFolders(Path("a/b/c/")));
  EXPECT_TRUE(fs::is_directory(Path("a/b/c")));
  EXPECT_TRUE(files.CreateFolders(Path("a/b")));
  Write("file", "x");
  // A regular file named "file" sits where a folder would have to go, so creating a folder inside
  // it fails.
  EXPECT_FALSE(files.CreateFolders(Path("file/sub")));
  EXPECT_FALSE(files.CreateFolders(""));
}

TEST(UserStateFolder, FollowsTheXdgRules) {
  using platform::XdgStateFolder;
  // An absolute first argument is used as the state folder directly. A null, empty or relative one
  // falls back to home plus .local/state. With no usable absolute home, the result is nullopt.
  EXPECT_EQ(XdgStateFolder("/x/state", "/home/me"), "/x/state/imagesaver/");
  EXPECT_EQ(XdgStateFolder(nullptr, "/home/me"), "/home/me/.local/state/imagesaver/");
  EXPECT_EQ(XdgStateFolder("", "/home/me"), "/home/me/.local/state/imagesaver/");
  EXPECT_EQ(XdgStateFolder("relative", "/home/me"), "/home/me/.local/state/imagesaver/");
  EXPECT_EQ(XdgStateFolder(nullptr, nullptr), std::nullopt);
  EXPECT_EQ(XdgStateFolder("", "relative"), std::nullopt);
}

}  // namespace
}  // namespace orbel
