// The installer script pack writes: what a saver names or says reaches the
// script only as a checked file name or as escaped text inside a quoted
// string, so no saver changes what the installer does.
#include <gtest/gtest.h>

#include "installer_script.h"
#include "pack_names.h"

namespace orbeltool {
namespace {

TEST(PackNames, WindowsNamesThatCannotBeInstalledAreRefused) {
  struct Case {
    const char* name;
    bool ok;
  };
  const Case cases[] = {
      {"Sunset.scr", true},
      {"a $1 b.jpg", true},
      {"com10.jpg", true},
      {"", false},
      {"a\"b.scr", false},
      {"a\\b.jpg", false},
      {"a/b.jpg", false},
      {"a:b.jpg", false},
      {"a*b", false},
      {"a|b", false},
      {"a\nb", false},
      {" a.jpg", false},
      {"a.jpg ", false},
      {"name.", false},
      {"CON", false},
      {"nul.jpg", false},
      {"Com1.scr", false},
      {"lpt9", false},
      {"caf\xC3\xA9.jpg", false},
      {"tab\there", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<bool>(CheckWindowsName(c.name)), c.ok) << '"' << c.name << '"';
  }
  // A 101-character name is refused.
  EXPECT_FALSE(CheckWindowsName(std::string(101, 'a')));
}

// Quotes become $\", every dollar sign is doubled, CR and LF each become a space, and backslashes
// are kept.
TEST(PackNames, ScriptStringKeepsTextInsideItsString) {
  struct Case {
    const char* text;
    const char* written;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"a \"quoted\" b", "a $\\\"quoted$\\\" b"},
      {"$INSTDIR ${x} $$", "$$INSTDIR $${x} $$$$"},
      {"line\r\nnext", "line  next"},
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptString(c.text), c.written) << c.text;
}

// Each field lands in a different part of the script. A display name whose CRLF follows a space
// yields three spaces, and every dollar sign comes out doubled wherever it lands.
TEST(InstallerScript, HostileTextsAndNamesStayQuotedText) {
  PackPlan plan;
  plan.Name = "Pay $1";
  plan.DisplayName = "x\" \r\nDelete \"$WINDIR\\%%NAME%%";
  plan.Publisher = "${UNINSTALL_KEY}";
  plan.Bits = EngineBits::k64;
  plan.Engine = "/home/me/saver \"x\"/Pay $1.scr";
  plan.Support = {{"/home/me/a.jpg", "sample\\$0.jpg"}};
  const InstallerScript script = MakeInstallerScript(plan, 2048);

  const std::string& t = script.Text;
  EXPECT_NE(t.find("Name \"x$\\\"   Delete $\\\"$$WINDIR\\%%NAME%%\"\n"), std::string::npos);
  EXPECT_NE(t.find("\"Publisher\" \"$${UNINSTALL_KEY}\"\n"), std::string::npos);
  EXPECT_NE(t.find("InstallDir \"$PROGRAMFILES64\\Pay $$1\"\n"), std::string::npos);
  EXPECT_NE(t.find("File \"/oname=Pay $$1.scr\" \"engine.scr\""), std::string::npos);
  EXPECT_NE(t.find("File \"/oname=sample\\$$0.jpg\" \"file0001\""), std::string::npos);
  EXPECT_NE(t.find("Delete \"$INSTDIR\\sample\\$$0.jpg\""), std::string::npos);
  EXPECT_NE(t.find("RMDir \"$INSTDIR\\sample\""), std::string::npos);
  // The size argument 2048 appears as 2.
  EXPECT_NE(t.find("EstimatedSize\" 2\n"), std::string::npos);
  // No path of the author's machine is in the script: files are staged.
  EXPECT_EQ(t.find("/home/me"), std::string::npos);
  EXPECT_EQ(t.find("%%SUPPORT_FILES%%"), std::string::npos);
  // The engine is staged first as engine.scr, and the support file after it as file0001.
  ASSERT_EQ(script.Files.size(), 2u);
  EXPECT_EQ(script.Files[0].Staged, "engine.scr");
  EXPECT_EQ(script.Files[1].Source, "/home/me/a.jpg");
}

// The engine's bits pick the install folder and the value the script's !if line compares against
// 64.
TEST(InstallerScript, EngineMachineChoosesSystemFolder) {
  PackPlan plan;
  plan.Name = "S";
  plan.DisplayName = "S";
  plan.Bits = EngineBits::k32;
  EXPECT_NE(MakeInstallerScript(plan, 0).Text.find("InstallDir \"$PROGRAMFILES\\S\""),
            std::string::npos);
  EXPECT_NE(MakeInstallerScript(plan, 0).Text.find("!if 32 == 64"), std::string::npos);
  plan.Bits = EngineBits::k64;
  EXPECT_NE(MakeInstallerScript(plan, 0).Text.find("!if 64 == 64"), std::string::npos);
}

TEST(PackPlan, ExecutableBitsReadsThePeHeader) {
  // A minimal image: MZ, the header offset 0x40 at 0x3C, the PE signature at 0x40, then the two
  // machine bytes low first, so 0x4C,0x01 reads as 0x014C and 0x64,0x86 as 0x8664.
  auto pe = [](uint8_t lo, uint8_t hi) {
    std::string b(0x40, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    b[0x3C] = 0x40;
    b += std::string("PE\0\0", 4);
    b += static_cast<char>(lo);
    b += static_cast<char>(hi);
    return b;
  };
  EXPECT_EQ(ExecutableBits(pe(0x4C, 0x01)), EngineBits::k32);
  EXPECT_EQ(ExecutableBits(pe(0x64, 0x86)), EngineBits::k64);
  EXPECT_FALSE(ExecutableBits(pe(0x64, 0xAA)));
  std::string far = pe(0x4C, 0x01);
  // The offset bytes become F0 00 00 7F, read as 0x7F0000F0.
  far[0x3C] = '\xF0';
  far[0x3F] = '\x7F';  // the header would lie far past the file's end
  EXPECT_FALSE(ExecutableBits(far));
  // Too short to hold the offset, and then long enough but without MZ.
  EXPECT_FALSE(ExecutableBits("MZ"));
  EXPECT_FALSE(ExecutableBits(std::string(0x40, '\0')));
}

}  // namespace
}  // namespace orbeltool
