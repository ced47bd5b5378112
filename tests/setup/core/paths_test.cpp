/*
 * Checks how script paths become real ones, how the program for a file is found, and how dots are
 * resolved before folders are compared. The expected strings come from the default folders of
 * FakeSystem. ExpandPath handles a prefix at the start and joins relative names to the base,
 * whereas ExpandVariables also replaces names in the middle of a text and adds no base.
 */
#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/paths.h"

namespace setup::paths_test {
namespace {

// "!" marks a path to be used as it stands, without the base. "%$E%" stands for drive E.
TEST(ExpandPath, Prefixes) {
  testing::FakeSystem sys;
  const std::string base = "C:\\App";
  struct {
    const char* text;
    const char* want;
  } cases[] = {
      {"%SYSTEM%\\x.dll", "C:\\WINDOWS\\system32\\x.dll"},
      {"%desktop%\\a", "C:\\Users\\u\\Desktop\\a"},
      {"%windows%\\a.ini", "C:\\WINDOWS\\a.ini"},
      {"%windrive%\\Tools", "C:\\Tools"},
      {"%$E%\\Data", "E:\\Data"},
      {"%programs%\\App", "C:\\Program Files\\App"},
      {"%root%\\a.txt", "C:\\App\\\\a.txt"},  // doubled separator, as the file system accepts
      {"a.txt", "C:\\App\\a.txt"},
      {"sub\\a.txt", "C:\\App\\sub\\a.txt"},
      {"!D:\\abs\\a.txt", "D:\\abs\\a.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandPath(sys, c.text, base, false), c.want) << c.text;
  // An empty base adds no separator; a leading backslash would turn the name into a path from the
  // drive's root.
  EXPECT_EQ(ExpandPath(sys, "a.txt", "", false), "a.txt");
}

// The two functions differ here: ExpandPath falls back to the Windows folder, ExpandVariables
// leaves the name in the text.
TEST(ExpandPath, ProgramsWithoutProgramFilesDir) {
  testing::FakeSystem sys;
  sys.programFiles.reset();
  EXPECT_EQ(ExpandPath(sys, "%programs%\\App", "C:\\x", false), "C:\\WINDOWS\\App");
  EXPECT_EQ(ExpandVariables(sys, "%programs%\\App", std::nullopt), "%programs%\\App");
}

// Drive names discard everything before them, and "%$e%" keeps the letter's case. Without a root,
// "%root%" is treated like an unknown name.
TEST(ExpandVariables, Table) {
  testing::FakeSystem sys;
  const std::optional<std::string> root = "C:\\App";
  struct {
    const char* text;
    std::optional<std::string> root;
    const char* want;
  } cases[] = {
      {"%system%\\x", root, "C:\\WINDOWS\\system32\\x"},
      {"a%WINDOWS%b", root, "aC:\\WINDOWSb"},
      {"junk\\%windrive%\\Tools", root, "C:\\Tools"},   // restarts at the drive
      {"junk\\%$e%\\Data", root, "e:\\Data"},
      {"%root%\\Data", root, "C:\\App\\Data"},
      {"%root%\\Data", std::nullopt, "%root%\\Data"},
      {"%temp%\\x", root, "%temp%\\x"},                 // unknown names stay
      {"100%", root, "100%"},                           // no closing "%"
      {"%programs%\\A%system%", root, "C:\\Program Files\\AC:\\WINDOWS\\system32"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandVariables(sys, c.text, c.root), c.want) << c.text;
}

// The steps share one FakeSystem, and its entries add up.
TEST(FindProgramFor, Steps) {
  testing::FakeSystem sys;
  const std::string base = "C:\\App";
  sys.executables["run.exe"] = "C:\\App\\run.exe";
  sys.existing.insert("C:\\App\\run.exe");
  EXPECT_EQ(FindProgramFor(sys, "run.exe", base), "C:\\App\\run.exe");

  // The extension leads to a class and the class to its open command. From a quoted command the
  // part between the first quotes is taken.
  sys.classesRoot[".txt"] = "txtfile";
  sys.classesRoot["txtfile\\shell\\open\\command"] = "\"C:\\Ed\\ed.exe\" \"%1\"";
  EXPECT_EQ(FindProgramFor(sys, "readme.txt", base), "C:\\Ed\\ed.exe");

  // This command has no quotes, so its arguments must be cut off; the program is also listed as
  // existing.
  sys.classesRoot[".doc"] = "docfile";
  sys.classesRoot["docfile\\shell\\open\\command"] = "C:\\Wr\\wr.exe /p %1";
  sys.existing.insert("C:\\Wr\\wr.exe");
  EXPECT_EQ(FindProgramFor(sys, "a.doc", base), "C:\\Wr\\wr.exe");

  // Here the result is the file itself, joined to the base.
  sys.classesRoot[".dat"] = "datfile";  // a class without a command
  EXPECT_EQ(FindProgramFor(sys, "a.dat", base), "C:\\App\\a.dat");
  EXPECT_EQ(FindProgramFor(sys, "a.zzz", base), "");  // no key for the extension
  EXPECT_EQ(ExpandPath(sys, "a.dat", base, true), "C:\\App\\a.dat");
}


// ".." may not climb above the drive or the share; such a path gives nullopt rather than being
// held at the root. Slashes become backslashes, and doubled or trailing ones go.
TEST(PathsTest, DotsResolveWithinTheDriveOrShare) {
  struct Case {
    const char* path;
    std::optional<std::string> resolved;
  } cases[] = {
      {"C:\\A\\.\\B\\..\\C", "C:\\A\\C"},
      {"C:\\A\\..\\..\\B", std::nullopt},
      {"C:/A//B/", "C:\\A\\B"},
      {"\\\\srv\\share\\A\\..\\B", "\\\\srv\\share\\B"},
      {"\\\\srv\\share\\..\\x", std::nullopt},
      {"\\\\..\\\\1", std::nullopt},  // no server, no share
      {"rel\\..\\x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveDots(c.path), c.resolved) << c.path;
  // Dots are resolved first and case is ignored. Whole components are compared, so "Kelvin" is not
  // inside "Kel" although the text begins alike.
  EXPECT_TRUE(IsWithin("C:\\Kel\\data\\..\\a.txt", "c:\\kel"));
  EXPECT_FALSE(IsWithin("C:\\Kel\\..\\a.txt", "C:\\Kel"));
  EXPECT_FALSE(IsWithin("C:\\Kelvin\\a.txt", "C:\\Kel"));
  EXPECT_TRUE(IsWithin("C:\\x", "C:"));
}

}  // namespace
}  // namespace setup::paths_test
