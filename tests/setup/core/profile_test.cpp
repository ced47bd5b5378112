#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/profile.h"
#include "core/script.h"

namespace setup::profile_test {
namespace {

const char kScript[] =
    "; comment line\r\n"
    "[Setup]\r\n"
    "Name = My App \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "name=second wins never\r\n"
    "[ check ]\r\n"
    "Menu=2\r\n"
    "Copy= 3abc\r\n"
    "Del=abc\r\n"
    "Neg=-4\r\n"
    "[CopyFile]\r\n"
    "0=a.txt\r\n"
    "1=b.txt\r\n"
    "3=d.txt\r\n"
    "[setup]\r\n"
    "Auto=1\r\n";

TEST(Profile, ReadsWithTheWindowsRules) {
  ProfileText p(kScript);
  struct {
    const char *section, *key;
    std::optional<std::string> want;
  } cases[] = {
      {"Setup", "Name", "My App"},       // trimmed
      {"SETUP", "NAME", "My App"},       // names case-insensitive, first key wins
      {"Setup", "Quoted", "  spaced  "}, // one pair of quotes removed, inside kept
      {"Setup", "Single", "x"},
      {"Setup", "Half", "\"open"},       // no closing quote: kept
      {"Setup", "Empty", ""},
      {"Check", "Menu", "2"},            // blanks inside the brackets
      {"Setup", "Auto", std::nullopt},   // a second section of the same name is not read
      {"Setup", "Missing", std::nullopt},
      {"Nope", "Name", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(p.Get(c.section, c.key), c.want) << c.section << "/" << c.key;
}

TEST(Profile, MalformedLinesReadAsMissingAndSurviveWrites) {
  const char raw[] = "garbage before any section\n[Open\nName=x\nno equals sign\n=no key\n"
                     "bin\0ary=1\n[]\nk=v\n";
  const std::string text(raw, sizeof raw - 1);
  ProfileText p(text);
  EXPECT_EQ(p.Get("Open", "Name"), "x");  // a header without "]" still names its section
  EXPECT_EQ(p.Get("Open", "no equals sign"), std::nullopt);
  EXPECT_EQ(p.Get("Open", ""), "no key");
  EXPECT_EQ(p.Get("", "k"), "v");
  p.Set("Open", "Name", "y");
  ProfileText again(p.Text());
  EXPECT_EQ(again.Get("Open", "Name"), "y");
  std::string expected = text;
  expected.replace(expected.find("Name=x"), 6, "Name=y");
  EXPECT_EQ(p.Text(), expected);  // every other line as it was, line ends included
}

TEST(Profile, UnchangedValuesAndLineEndsAreLeftAlone) {
  const std::string text = "; comment\n[Root]\nName = \"Kel\"\r\nNamed=C:\\Kel";
  ProfileText p(text);
  p.Set("Root", "Name", "Kel");  // the same value: the author's line stays
  EXPECT_EQ(p.Text(), text);
  p.Set("Root", "Extra", "1");   // the last line gets its end before a new one
  EXPECT_EQ(p.Text(), "; comment\n[Root]\nName = \"Kel\"\r\nNamed=C:\\Kel\r\nExtra=1\r\n");
}

TEST(Script, ALongLogIsAppendedNotRewritten) {
  testing::FakeFileSystem fs;
  fs.Put("C:\\s.ini", "[Setup]\r\nName=Kel\r\n");
  Script script(fs, "C:\\s.ini");
  script.Write("Root", "Named", "C:\\Kel");
  for (int i = 0; i < 1000; ++i) script.Write("CopiedFile", std::to_string(i), "C:\\Kel\\f" + std::to_string(i));
  script.WriteInt("CopiedFile", "Count", 1000);
  EXPECT_EQ(fs.wholeWrites, 0);
  EXPECT_EQ(fs.appends, 1002);
  Script reread(fs, "C:\\s.ini");
  EXPECT_EQ(reread.ReadString("CopiedFile", "999"), "C:\\Kel\\f999");
  EXPECT_EQ(reread.ReadString("Root", "Named"), "C:\\Kel");

  script.Write("Setup", "Name", "Kel 2");  // a change inside: the whole file once
  script.Remove("CopiedFile", "Count");
  EXPECT_EQ(fs.wholeWrites, 2);
  Script again(fs, "C:\\s.ini");
  EXPECT_EQ(again.ReadString("Setup", "Name"), "Kel 2");
  EXPECT_FALSE(again.Has("CopiedFile", "Count"));
  EXPECT_TRUE(again.Has("CopiedFile", "999"));
}

// UTF-16 bytes of a text, written out by hand so the test does not share the converter.
std::string Utf16(const std::u16string& text, bool bigEndian) {
  std::string out;
  for (char16_t c : text) {
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
  }
  return out;
}

TEST(Script, ByteOrderMarkedScriptsAreReadAndWrittenInTheirEncoding) {
  const std::u16string before = u"[Setup]\nName=\u5730\u56F3\n";
  const std::u16string after = before + u"[Root]\r\nName=Kel\r\n";
  struct Case {
    const char* name;
    std::string bytes, written;
  } cases[] = {
      {"utf-8", "\xEF\xBB\xBF[Setup]\nName=\xE5\x9C\xB0\xE5\x9B\xB3\n",
       "\xEF\xBB\xBF[Setup]\nName=\xE5\x9C\xB0\xE5\x9B\xB3\n[Root]\r\nName=Kel\r\n"},
      {"utf-16le", "\xFF\xFE" + Utf16(before, false), "\xFF\xFE" + Utf16(after, false)},
      {"utf-16be", "\xFE\xFF" + Utf16(before, true), "\xFE\xFF" + Utf16(after, true)},
  };
  for (const auto& c : cases) {
    testing::FakeFileSystem fs;
    fs.Put("C:\\s.ini", c.bytes);
    Script script(fs, "C:\\s.ini");
    EXPECT_TRUE(script.Decoded()) << c.name;
    EXPECT_EQ(script.ReadString("Setup", "Name"), "\xE5\x9C\xB0\xE5\x9B\xB3") << c.name;
    script.Write("Root", "Name", "Kel");
    EXPECT_EQ(fs.files["C:\\s.ini"].bytes, c.written) << c.name;
  }
}

TEST(Script, UndecodableScriptIsNeverWritten) {
  const std::string cases[] = {
      "\xEF\xBB\xBF[Setup]\nName=\xFF\n",                                  // not UTF-8
      "\xFF\xFE" + Utf16(u"[Setup]\nName=", false) + std::string("\x00\xDC", 2),  // lone low surrogate
      "\xFF\xFE[\0S",                                                        // odd byte count
  };
  for (const auto& bytes : cases) {
    testing::FakeFileSystem fs;
    fs.Put("C:\\s.ini", bytes);
    Script script(fs, "C:\\s.ini");
    EXPECT_FALSE(script.Decoded());
    script.Write("Root", "Name", "Kel");
    EXPECT_EQ(fs.files["C:\\s.ini"].bytes, bytes);
    EXPECT_FALSE(script.SaveAs("C:\\copy.ini"));
  }
}


TEST(Profile, WritesKeepOtherLinesAndAddWhatIsMissing) {
  ProfileText p("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  p.Set("a", "X", "9");     // replaced in place, author's key spelling kept
  p.Set("A", "z", "3");     // added after the last line of the section
  p.Set("C", "w", "4");     // new section at the end
  EXPECT_EQ(p.Text(), "[A]\r\nx=9\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
  EXPECT_EQ(ProfileText(p.Text()).Get("A", "z"), "3");
}

TEST(Script, IntegersListsAndLimits) {
  testing::FakeFileSystem fs;
  fs.Put("C:\\pkg\\Setup.ini", kScript);
  Script s(fs, "C:\\pkg\\Setup.ini");
  EXPECT_EQ(s.ReadInt("Check", "Menu", 7), 2);
  EXPECT_EQ(s.ReadInt("Check", "Copy", 7), 3);   // leading digits
  EXPECT_EQ(s.ReadInt("Check", "Del", 7), 7);    // not a number: default
  EXPECT_EQ(s.ReadInt("Check", "Neg", 7), -4);
  EXPECT_EQ(s.ReadInt("Check", "Gone", 7), 7);
  EXPECT_EQ(s.ReadOption("Copy"), OptionState::Applied);
  EXPECT_EQ(s.ReadOption("Gone"), OptionState::NotOffered);
  // Entry 2 is missing: the list ends even though 3 exists.
  EXPECT_EQ(s.ReadList("CopyFile"), (std::vector<std::string>{"a.txt", "b.txt"}));

  s.Write("Setup", "Long", std::string(300, 'x'));
  EXPECT_EQ(s.ReadString("Setup", "Long").size(), 259u);
  EXPECT_EQ(s.ReadString("Setup", "Long", "", 4095).size(), 300u);
  s.Write("Setup", "Kana", std::string(258, 'x') + "日本");
  EXPECT_EQ(s.ReadString("Setup", "Kana"), std::string(258, 'x') + "日");  // whole characters
}

TEST(Script, EveryWriteReachesTheFile) {
  testing::FakeFileSystem fs;
  Script s(fs, "C:\\pkg\\Setup.ini");  // missing file reads as empty
  EXPECT_EQ(s.ReadString("Setup", "Name", "Install"), "Install");
  s.Write("CopiedFile", "0", "C:\\App\\a.txt");
  Script again(fs, "C:\\pkg\\Setup.ini");
  EXPECT_EQ(again.ReadString("CopiedFile", "0"), "C:\\App\\a.txt");

  fs.locked.insert("C:\\pkg\\Setup.ini");  // a failed write is kept and flushed later
  s.Write("CopiedFile", "Count", "1");
  fs.locked.clear();
  s.Flush();
  EXPECT_EQ(Script(fs, "C:\\pkg\\Setup.ini").ReadInt("CopiedFile", "Count", 0), 1);
}

TEST(Script, PageIds) {
  EXPECT_EQ(ParsePageId("Install"), kPageInstall);
  EXPECT_EQ(ParsePageId("VERSIONUP"), kPageVersionUp);
  EXPECT_EQ(ParsePageId("uninstall"), kPageUninstall);
  EXPECT_EQ(ParsePageId("none"), kPageNone);
  EXPECT_EQ(ParsePageId("12"), 12);
}

}  // namespace
}  // namespace setup::profile_test
