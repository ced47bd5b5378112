/*
 * Exercises the registry side of the setup against in-memory fakes, from splitting one script line
 * to undoing a whole installation. A line is parsed into root, keys, value name and data, the data
 * is decoded by its "#" letter, and the result is written to the fake registry. Writing also logs
 * what was newly made in the script's [MadeRegistry] section, and erasing consults that log, so a
 * test must write through the same log before it can expect an erase to take anything away. The
 * key tree helpers and the shared key rule are also tested directly.
 */
#include <gtest/gtest.h>

#include "core/fake_platform.h"
#include "core/registry.h"
#include "core/script.h"

namespace setup::registry_test {
namespace {

using testing::FakeFileSystem;
using testing::FakeRegistry;
using testing::FakeSystem;

// Single backslashes separate keys, a doubled one starts the value name, and the next one after
// that starts the data. In the first case three backslashes follow Kel: two open the name, the
// third closes it at once, so the name is "" (the default value) and the data is "data".
// Backslashes inside the data are kept, as C:\a\b shows.
TEST(RegistryLineTest, SplitsRootKeysValueAndData) {
  struct Case {
    const char* line;
    RegRoot root;
    std::vector<std::string> keys;
    std::optional<std::string> name;
    std::string data;
  } cases[] = {
      {"HKEY_CURRENT_USER\\Software\\Kel\\\\\\data", RegRoot::CurrentUser, {"Software", "Kel"}, "", "data"},
      {"hkey_classes_root\\.kel\\\\Name\\C:\\a\\b", RegRoot::ClassesRoot, {".kel"}, "Name", "C:\\a\\b"},
      {"HKLM\\Software\\A", RegRoot::LocalMachine, {"Software", "A"}, std::nullopt, ""},
      {"HKEY_USERS\\A\\\\Name", RegRoot::Users, {"A"}, std::nullopt, ""},  // no data: nothing written
      {"HKEY_DYN_DATA\\A\\", RegRoot::DynData, {"A"}, std::nullopt, ""},
  };
  // ASSERT_TRUE stops the test before the optional is dereferenced below; the streamed line text
  // tells which case failed.
  for (const auto& c : cases) {
    auto line = ParseRegistryLine(c.line);
    ASSERT_TRUE(line) << c.line;
    EXPECT_EQ(line->root, c.root) << c.line;
    EXPECT_EQ(line->keys, c.keys) << c.line;
    EXPECT_EQ(line->valueName, c.name) << c.line;
    EXPECT_EQ(line->data, c.data) << c.line;
  }
  // A root without any backslash after it is not a line at all, unlike a root with keys but no
  // value, which parses with an empty optional name.
  EXPECT_FALSE(ParseRegistryLine("HKEY_CURRENT_USER"));
}

// The letter after "#" picks the form in either case, and text without "#" stays plain. A doubled
// "#" gives a plain text starting with one "#", while an unknown or missing letter gives None. For
// "#H1A" the digits make 1 * 16 + 10 = 26; for "#bz1" the z counts as 0, giving the single byte
// 01. Unknown escapes such as \q keep their backslash.
TEST(RegistryLineTest, DecodesEveryDataForm) {
  using Kind = RegData::Kind;
  struct Case {
    const char* data;
    Kind kind;
    std::string text;
    uint32_t number;
  } cases[] = {
      {"#H1A", Kind::Number, "", 26},
      {"#h1Z", Kind::Number, "", 16},  // Z counts as a zero digit
      {"#H1FFFFFFFF", Kind::Number, "", 0xFFFFFFFF},  // wraps at 32 bits
      {"#B41424", Kind::Binary, "AB", 0},  // five characters, two bytes
      {"#bz1", Kind::Binary, std::string("\x01", 1), 0},
      {"#D123abc", Kind::Number, "", 123},
      {"#dx", Kind::Number, "", 0},
      {"#Sa\\nb\\Rc\\td\\\\e\\qf", Kind::String, "a\nb\rc\td\\e\\qf", 0},
      {"#Fdata.bin", Kind::BinaryFile, "data.bin", 0},
      {"#tnote.txt", Kind::TextFile, "note.txt", 0},
      {"##x", Kind::Plain, "#x", 0},
      {"#X", Kind::None, "", 0},
      {"#", Kind::None, "", 0},
      {"app.exe", Kind::Plain, "app.exe", 0},
  };
  for (const auto& c : cases) {
    RegData d = DecodeRegistryData(c.data);
    EXPECT_EQ(d.kind, c.kind) << c.data;
    EXPECT_EQ(d.text, c.text) << c.data;
    EXPECT_EQ(d.number, c.number) << c.data;
  }
  // Over-long text is cut, not refused: 2000 characters after the "#S" come back as 1039.
  EXPECT_EQ(ReplaceEscapes("#S" + std::string(2000, 'x')).size(), 1039u);
}

// Each test gets its own empty registry, file system and script, with C:\App as the install folder
// that relative data is joined to.
class RegistryWriteTest : public ::testing::Test {
 protected:
  void Write(const std::string& line) { WriteRegistryLine(reg, log, fs, sys, line, "C:\\App"); }
  bool Erase(const std::string& line) { return EraseRegistryLine(reg, log, line); }
  // Looks under HKEY_CURRENT_USER only; a missing value tests as false, which the tests use to
  // show that nothing was written.
  const FakeRegistry::Value* Value(const std::string& path, const std::string& name) {
    return reg.Find(RegRoot::CurrentUser, path, name);
  }
  FakeRegistry reg;
  FakeFileSystem fs;
  FakeSystem sys;
  // Members are initialised in the order they are declared, so the script must stay below fs and
  // the log below the script it is built on.
  Script script{fs, "C:\\App\\Setup.ini"};
  RegistryLog log{script};
};

// Writes one line of each data form and checks the stored type: 's' for strings, 'd' for numbers,
// 'b' for bytes. Plain text is first tried as a file name, which is why the look-up tables of the
// fake system are filled before the first write.
TEST_F(RegistryWriteTest, WritesEachFormWithItsType) {
  // The length is given because the first byte is a NUL, which would otherwise end the literal and
  // leave an empty file.
  fs.Put("blob.bin", std::string("\0\xff", 2));
  fs.Put("note.txt", "line 1\r\nline 2");
  sys.existing = {"C:\\WINDOWS\\notepad.exe"};
  sys.executables = {{"readme.txt", "C:\\WINDOWS\\notepad.exe"}};
  sys.classesRoot = {{".dat", "datfile"}};  // a known type that no program opens
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\\\default text");
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Count\\#D42");
  // Five digits make two bytes, 0a and ff; the odd last digit is dropped.
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Bytes\\#B0aFF1");
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Blob\\#Fblob.bin");
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Note\\#Tnote.txt");
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Missing\\#Tnone.txt");
  // A plain file name that a program opens is stored as that program's path, not as the name of
  // the document.
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Viewer\\readme.txt");
  // The leading "!" turns the look-up off and is itself not stored.
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Verbatim\\!as is");
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Data\\map.dat");
  Write("HKEY_CURRENT_USER\\Software\\Kel\\\\Skipped\\#Q");
  Write("HKEY_CURRENT_USER\\Software\\Only\\Keys");

  struct Case {
    const char* name;
    char type;
    std::string data;
    uint32_t number;
  } cases[] = {
      {"", 's', "default text", 0},  // no type at all: as written
      {"Data", 's', "C:\\App\\map.dat", 0},  // a type without a program: joined to the folder
      {"Count", 'd', "", 42},
      {"Bytes", 'b', "\x0a\xff", 0},
      {"Blob", 'b', std::string("\0\xff", 2), 0},
      {"Note", 's', "line 1\r\nline 2", 0},
      {"Viewer", 's', "C:\\WINDOWS\\notepad.exe", 0},
      {"Verbatim", 's', "as is", 0},
  };
  for (const auto& c : cases) {
    const auto* v = Value("Software\\Kel", c.name);
    ASSERT_TRUE(v) << c.name;
    EXPECT_EQ(v->type, c.type) << c.name;
    EXPECT_EQ(v->data, c.data) << c.name;
    EXPECT_EQ(v->number, c.number) << c.name;
  }
  // A "#T" file that does not exist and an unknown letter both leave no value behind, rather than
  // an empty one.
  EXPECT_FALSE(Value("Software\\Kel", "Missing"));
  EXPECT_FALSE(Value("Software\\Kel", "Skipped"));
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Only\\Keys"));
  // A line of keys alone creates them without giving the last one a value.
  EXPECT_EQ(reg.CountKey(RegRoot::CurrentUser, "Software\\Only\\Keys")->values, 0u);
}

TEST_F(RegistryWriteTest, EraseRemovesTheValueAndEveryEmptiedAncestor) {
  Write("HKEY_CURRENT_USER\\Software\\Maker\\Kel\\Deep\\\\Value\\#D1");
  Write("HKEY_CURRENT_USER\\Software\\Other\\\\Keep\\#D1");
  // With a single backslash the last part can be a value name, as here. Removing the value empties
  // Deep, then Kel, then Maker, and each goes in turn; the climb ends at Software, which still
  // holds Other.
  EXPECT_TRUE(Erase("HKEY_CURRENT_USER\\Software\\Maker\\Kel\\Deep\\Value"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Maker"));
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Other"));  // not empty: stays

  // A key named by the line goes with its whole tree.
  Write("HKEY_CURRENT_USER\\Software\\Maker\\Kel\\A\\B\\\\V\\#D1");
  // This value keeps Maker from being empty, so erasing Kel cannot climb any further.
  Write("HKEY_CURRENT_USER\\Software\\Maker\\\\Other\\#D1");
  EXPECT_TRUE(Erase("HKEY_CURRENT_USER\\Software\\Maker\\Kel"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Maker\\Kel"));
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Maker"));
}

// A deletion that repeats "remove the first sub key" would never end on a key that refuses. Inner
// goes because children are removed before their parent, then Locked refuses and the result is
// false.
TEST_F(RegistryWriteTest, ProtectedSubKeyEndsTheTreeDeletion) {
  Write("HKEY_CURRENT_USER\\Tree\\A\\Locked\\Inner");
  Write("HKEY_CURRENT_USER\\Tree\\B");
  reg.undeletable.insert(FakeRegistry::Key(RegRoot::CurrentUser, "Tree\\A\\Locked"));
  EXPECT_FALSE(DeleteKeyTree(reg, RegRoot::CurrentUser, "Tree"));  // returns instead of looping
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, "Tree\\A\\Locked"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, "Tree\\A\\Locked\\Inner"));
}

// A path ending in a backslash names the default value of its last key.
TEST_F(RegistryWriteTest, ValueChainStopsAtAKeyThatStillHasSubKeys) {
  SetValueAlongPath(reg, RegRoot::ClassesRoot, "kel.map\\DefaultIcon\\", "icon");
  SetValueAlongPath(reg, RegRoot::ClassesRoot, "kel.map\\", "kel.map");
  // kel.map still has its own default value here and goes all the same: only remaining sub keys
  // stop the chain, not values.
  EXPECT_TRUE(DeleteValueChain(reg, RegRoot::ClassesRoot, "kel.map\\DefaultIcon\\"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::ClassesRoot, "kel.map"));

  SetValueAlongPath(reg, RegRoot::ClassesRoot, "kel.map\\DefaultIcon\\", "icon");
  SetValueAlongPath(reg, RegRoot::ClassesRoot, "kel.map\\shell\\open\\command\\", "x");
  // The icon key itself is removed, but the shell key keeps kel.map alive, and the false result
  // reports that the chain did not reach the top.
  EXPECT_FALSE(DeleteValueChain(reg, RegRoot::ClassesRoot, "kel.map\\DefaultIcon\\"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::ClassesRoot, "kel.map\\DefaultIcon"));
  EXPECT_TRUE(reg.KeyExists(RegRoot::ClassesRoot, "kel.map\\shell\\open\\command"));
}

// Make and Erase lines are numbered from 0 and read until a number is missing. Make2 is absent, so
// Make3 is never run and D is not written, while Erase0 takes back A alone and leaves B.
TEST_F(RegistryWriteTest, RunsTheLinesOfOneStageUpToTheFirstGap) {
  fs.Put("C:\\pkg\\Setup.ini",
         "[Root]\r\nNamed=C:\\App\r\n[Reg]\r\nMake0=HKEY_CURRENT_USER\\K\\\\A\\#D1\r\n"
         "Make1=HKEY_CURRENT_USER\\K\\\\B\\#D2\r\nMake3=HKEY_CURRENT_USER\\K\\\\D\\#D4\r\n"
         "Erase0=HKEY_CURRENT_USER\\K\\A\r\n");
  // This local script hides the fixture's member of the same name, so the fixture's log plays no
  // part here.
  Script script(fs, "C:\\pkg\\Setup.ini");
  MakeRegistryLines(reg, fs, sys, script);
  EXPECT_TRUE(Value("K", "A"));
  EXPECT_TRUE(Value("K", "B"));
  EXPECT_FALSE(Value("K", "D"));
  EXPECT_TRUE(EraseRegistryLines(reg, Script(fs, "C:\\pkg\\Setup.ini")).empty());
  EXPECT_FALSE(Value("K", "A"));
  EXPECT_TRUE(Value("K", "B"));
}

// A shared key must never be deleted with its tree. Letter case and extra backslashes do not
// matter, and below HKEY_USERS the first part is the user, so S-1-5-21\Software is judged like
// Software itself. A product's own key one level further down is not shared.
TEST(SharedKeyTest, RootsTopLevelAndSystemKeysAreShared) {
  struct Case {
    RegRoot root;
    const char* path;
    bool shared;
  } cases[] = {
      {RegRoot::LocalMachine, "", true},
      {RegRoot::LocalMachine, "Software", true},
      {RegRoot::LocalMachine, "SOFTWARE\\Classes", true},
      {RegRoot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", true},
      {RegRoot::LocalMachine, "Software\\Wow6432Node", true},
      {RegRoot::LocalMachine, "Software\\Classes\\txtfile", false},  // a class: whoever made it
      {RegRoot::LocalMachine, "Software\\Classes\\Directory", true},
      {RegRoot::LocalMachine, "SYSTEM", true},
      {RegRoot::CurrentUser, "Software\\\\Microsoft\\", true},  // doubled and trailing backslashes
      {RegRoot::CurrentUser, "Software\\KelMaker", false},
      {RegRoot::CurrentUser, "Environment", true},
      {RegRoot::Users, "S-1-5-21\\Software", true},
      {RegRoot::Users, "S-1-5-21\\Software\\Kel", false},
      {RegRoot::ClassesRoot, "", true},
      {RegRoot::ClassesRoot, "*", true},
      {RegRoot::ClassesRoot, ".kel", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SharedKey(c.root, c.path), c.shared) << c.path;
}

// Mixes keys and values that were there before with ones the lines add, then erases through a log
// reread from the file, as an uninstall in a later run would have to.
TEST_F(RegistryWriteTest, EraseTakesBackOnlyWhatTheInstallationMade) {
  // There before the installation.
  reg.CreateKey(RegRoot::CurrentUser, "Software\\Maker\\Old");
  reg.SetString(RegRoot::CurrentUser, "Software\\Maker", "Old", "theirs");
  reg.SetString(RegRoot::CurrentUser, "Software\\Maker", "Over", "theirs");
  reg.CreateKey(RegRoot::LocalMachine, "Software\\Other\\Product");
  Write("HKEY_CURRENT_USER\\Software\\Maker\\\\New\\#D1");
  Write("HKEY_CURRENT_USER\\Software\\Maker\\\\Over\\ours");  // replaced, not made
  Write("HKEY_CURRENT_USER\\Software\\Maker\\Kel\\Deep\\\\V\\#D1");
  Write("HKEY_CURRENT_USER\\Software\\Classes\\.kel\\\\\\kelfile");  // Classes missing, made but shared

  // Four writes give three entries, because Over only replaced a value that was there. For
  // Kel\Deep the topmost new key is logged, which covers everything below it; the new Classes key
  // is passed over as shared, so its child .kel is logged instead.
  EXPECT_EQ(script.ReadString("MadeRegistry", "Count"), "3");
  EXPECT_EQ(script.ReadString("MadeRegistry", "0"), "HKEY_CURRENT_USER\\Software\\Maker\\\\New");
  EXPECT_EQ(script.ReadString("MadeRegistry", "1"), "HKEY_CURRENT_USER\\Software\\Maker\\Kel");
  EXPECT_EQ(script.ReadString("MadeRegistry", "2"), "HKEY_CURRENT_USER\\Software\\Classes\\.kel");

  // A log read back from the script knows the same.
  const Script reread(fs, "C:\\App\\Setup.ini");
  RegistryLog from(reread);
  struct Case {
    const char* line;
    bool gone;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE\\Software", false},
      {"HKEY_LOCAL_MACHINE\\", false},
      {"HKEY_LOCAL_MACHINE\\Software\\Other", false},
      {"HKEY_CURRENT_USER\\Software\\Maker\\Over", false},
      {"HKEY_CURRENT_USER\\Software\\Classes", false},
      {"HKEY_CURRENT_USER\\Software\\Maker", false},  // there before: only what was made inside goes
      {"HKEY_CURRENT_USER\\Software\\Nothing", true},
  };
  // The result says whether the named key or value is gone afterwards, so a key that never existed
  // gives true. The cases build on each other: erasing Maker gives false because the key stays,
  // yet it removes New and Kel inside it.
  for (const auto& c : cases) EXPECT_EQ(EraseRegistryLine(reg, from, c.line), c.gone) << c.line;
  EXPECT_TRUE(reg.KeyExists(RegRoot::LocalMachine, "Software\\Other\\Product"));
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Maker\\Old"));
  EXPECT_EQ(reg.ReadString(RegRoot::CurrentUser, "Software\\Maker", "Old"), "theirs");
  // The earlier data of a replaced value is not brought back; the value simply stays as the
  // installation left it.
  EXPECT_EQ(reg.ReadString(RegRoot::CurrentUser, "Software\\Maker", "Over"), "ours");
  EXPECT_FALSE(reg.HasValue(RegRoot::CurrentUser, "Software\\Maker", "New"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Maker\\Kel"));
  EXPECT_TRUE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Classes"));
  EXPECT_FALSE(reg.KeyExists(RegRoot::CurrentUser, "Software\\Classes\\.kel"));
}

}  // namespace
}  // namespace setup::registry_test
