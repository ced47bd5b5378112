/*
 * Tests how script lines become a painted setup page, and the lookups around it: bitmap parsing,
 * page selection and the readme checks. RecordingSurface turns drawing calls into strings, and
 * PainterFixture::Paint runs a PagePainter on the fake file system and returns that list, so the
 * painting tests check order as well as content. The list keeps growing across Paint calls, so a
 * test that paints repeatedly clears it in between. The remaining tests call the parsing functions
 * directly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/fake_platform.h"
#include "core/page_items.h"
#include "core/script.h"
#include "bitmap_file.h"

namespace setup::page_items_test {
namespace {

using testing::FakeFileSystem;
using testing::FakeSystem;
using testing::BitmapFile;

// Prints the edges, not a width and height: "1,0,3,50" is 2 pixels wide.
std::string R(const PageRect& r) {
  std::ostringstream s;
  s << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  return s.str();
}
// The casts make the stream print numbers even where a channel has a character type.
std::string C(PageColour c) {
  std::ostringstream s;
  s << int(c.red) << "/" << int(c.green) << "/" << int(c.blue);
  return s.str();
}

// Records each call as one line; text is 10 pixels per character and 20 per line.
class RecordingSurface : public PageSurface {
 public:
  std::vector<std::string> calls;
  std::vector<PageColour> fills;
  void FillRect(const PageRect& r, PageColour c) override {
    calls.push_back("fill " + R(r) + " " + C(c));
    fills.push_back(c);
  }
  // Order of the fields: height, width, weight, character set, face. A font with nothing set is
  // recorded as "font 0,0,0,0,".
  void SetFont(const PageFont& f) override {
    calls.push_back("font " + std::to_string(f.height) + "," + std::to_string(f.width) + "," +
                    std::to_string(f.weight) + "," + std::to_string(f.charSet) + "," + f.face);
  }
  void SetTextColour(PageColour c) override { calls.push_back("colour " + C(c)); }
  // A carriage return takes no width and a line feed starts a new run, so "one\r\ntwo" measures 30
  // by 40. Empty text still has the height of one line, 20.
  std::pair<int, int> MeasureText(const std::string& text) override {
    int lines = 1, longest = 0, run = 0;
    for (char ch : text) {
      if (ch == '\n') ++lines, run = 0;
      else if (ch != '\r') longest = std::max(longest, ++run);
    }
    return {longest * 10, lines * 20};
  }
  void DrawText(const std::string& text, const PageRect& r, bool clip) override {
    calls.push_back(std::string(clip ? "clipped " : "text ") + text + " " + R(r));
  }
  // Records the bitmap's own size beside the target, which makes stretching visible: "30x20
  // 40,40,90,45" is drawn 50 by 5.
  void DrawBitmap(const PageBitmap& b, const PageRect& r) override {
    calls.push_back("bitmap " + std::to_string(b.width) + "x" + std::to_string(b.height) + " " + R(r));
  }
  // The bytes go into the line unchanged, which is why the tests use single letters as metafile
  // contents.
  void PlayMetafile(const std::string& bytes, const PageRect& r) override {
    calls.push_back("meta " + bytes + " " + R(r));
  }
};

struct PainterFixture : ::testing::Test {
  FakeFileSystem fs;
  FakeSystem sys;
  RecordingSurface surface;
  // Tests with a smaller page assign this before Paint.
  PageRect page{0, 0, 1024, 768};
  // Returns a copy of everything recorded so far, not just by this call. Each TEST_F gets a fresh
  // fixture and so starts with an empty list.
  std::vector<std::string> Paint(std::vector<std::string> items) {
    PagePainter(surface, page, {fs, sys, "C:\\pkg"}, items);
    return surface.calls;
  }
};

// The first comma ends the name and later ones belong to the rest. A leading "|" is short for
// "string,", and blanks around the name are dropped.
TEST(PageItems, ItemSyntax) {
  struct {
    const char* line;
    bool item;
    const char* name;
    const char* rest;
  } cases[] = {
      {"fill,1,2,3", true, "fill", "1,2,3"},
      {"|Hello, world", true, "string", "Hello, world"},
      {"string,a,b", true, "string", "a,b"},
      {"mode", false, "", ""},
      {"", false, "", ""},
      {" rect ,1", true, "rect", "1"},
  };
  for (const auto& c : cases) {
    auto item = ParsePageItem(c.line);
    ASSERT_EQ(item.has_value(), c.item) << c.line;
    // Needed because the fields of an empty optional must not be read; the line above has already
    // checked that it should be empty.
    if (!item) continue;
    EXPECT_EQ(item->name, c.name) << c.line;
    EXPECT_EQ(item->rest, c.rest) << c.line;
  }
  // 259 characters at most: the text beyond is cut off.
  auto item = ParsePageItem("|" + std::string(300, 'x'));
  // The limit covers the whole line, so the "|" uses one of the 259 characters and 258 remain.
  EXPECT_EQ(item->rest.size(), 258u);
}

// Percentages are cut towards zero: half of 1023 is 511.5 and gives 511, and "%-50" gives -511,
// not -512. Decimals count before the cut, as 0.05 percent of 10000 is 5. The clamp of 1 << 24 is
// 16777216, so adding several such values stays far inside an int.
TEST(PageItems, Values) {
  struct {
    const char* text;
    int edge, value;
  } cases[] = {
      {"12", 1024, 12},   {"-7", 1024, -7},     {"%50", 1024, 512},   {"%50", 1023, 511},
      {"%100", 768, 768}, {"%33.3", 1000, 333}, {"%12.5", 100, 12},   {"%-50", 1023, -511},
      {"abc", 99, 0},     {"%", 500, 0},        {"%0.05", 10000, 5},
      // Out of all reason: held where sums of coordinates cannot overflow.
      {"2147483647", 9, 1 << 24}, {"-99999999999", 9, -(1 << 24)}, {"%99999999999", 1024, 1 << 24},
  };
  for (const auto& c : cases) EXPECT_EQ(PageValue(c.text, c.edge), c.value) << c.text << " of " << c.edge;
}

// Percentages refer to the page: half of 1024 by 768 is 512,384. "rect,,,1000" replaces the right
// edge and keeps the other three. The final fill is in mode point, so 4/5/6 does not appear in the
// list.
TEST_F(PainterFixture, RectFillAndPercentages) {
  auto calls = Paint({"mode,rect", "rect,%50,%50,%100,%100", "fill,300,2", "rect,,,1000", "fill,9",
                      "mode,bogus", "fill,1,2,3", "mode,point", "fill,4,5,6"});
  std::vector<std::string> expected = {
      "fill 0,0,1024,768 0/0/0",        // the page starts black
      "fill 512,384,1024,768 44/2/0",   // low byte of 300; blue from the current colour
      "fill 512,384,1000,768 9/2/0",    // missing values kept, colours from the current one
      "fill 0,0,1024,768 1/2/3",        // an unknown mode is page mode
  };
  EXPECT_EQ(calls, expected);
}

// "fill" without a comma is no item, and "page,2" starts the next page, so "fill,9" is not
// painted.
TEST_F(PainterFixture, UnknownAndCommalessItemsAreIgnoredAndPageStops) {
  auto calls = Paint({"mode,page", "sparkle,1,2", "fill", "fill,1", "page,2", "fill,9"});
  std::vector<std::string> expected = {"fill 0,0,1024,768 0/0/0", "fill 0,0,1024,768 1/0/0"};
  EXPECT_EQ(calls, expected);
}

TEST_F(PainterFixture, GradationBands) {
  page = {0, 0, 100, 50};
  // Mode left, six colours: 64 bands from the first colour to just short of the second.
  Paint({"mode,left", "rect,0,0,100,50", "gradation,0,0,0,255,128,64"});
  // One call for the black page and 64 for the bands.
  ASSERT_EQ(surface.calls.size(), 65u);
  EXPECT_EQ(surface.calls[1], "fill 0,0,1,50 0/0/0");
  // Band i runs from width*i/64 to width*(i+1)/64, so rounding leaves no gap between neighbours.
  // Its colour takes i/64 of the difference: 255/64 = 3, 128/64 = 2, 64/64 = 1.
  EXPECT_EQ(surface.calls[2], "fill 1,0,3,50 3/2/1");  // 100*1/64 = 1, 100*2/64 = 3
  // The last band is i = 63: it starts at 6300/64 = 98 and its red is 255*63/64 = 251, so the end
  // colour itself is not painted.
  EXPECT_EQ(surface.calls[64], "fill 98,0,100,50 251/126/63");

  // The rectangle is 100 by 70. With three bands from the top, the edges are 20, 20+23, 20+46 and
  // 90, and red goes 10, 40, 70 in steps of 90/3. Modes right and bottom start at the far edge.
  // Center paints nested rectangles: the second is inset by a quarter, 25 across and 17 down. Mode
  // page uses the page instead of the rectangle.
  struct {
    const char* mode;
    const char* n;
    std::vector<std::string> bands;
  } cases[] = {
      {"top", "3", {"fill 10,20,110,43 10/0/0", "fill 10,43,110,66 40/0/0", "fill 10,66,110,90 70/0/0"}},
      {"right", "2", {"fill 60,20,110,90 10/0/0", "fill 10,20,60,90 55/0/0"}},
      {"bottom", "1", {"fill 10,55,110,90 10/0/0", "fill 10,20,110,55 55/0/0"}},  // below 2 gives 2
      {"center", "2", {"fill 10,20,110,90 10/0/0", "fill 35,37,85,73 55/0/0"}},
      {"rect", "2", {"fill 10,20,110,55 10/0/0", "fill 10,55,110,90 55/0/0"}},
      {"page", "2", {"fill 0,0,100,25 10/0/0", "fill 0,25,100,50 55/0/0"}},
      {"point", "2", {}},
  };
  for (const auto& c : cases) {
    // Without this the calls of the previous mode would precede the expected ones.
    surface.calls.clear();
    // The closing "fill," has no values and so paints the current colour, which reveals what the
    // gradation left behind.
    Paint({std::string("mode,") + c.mode, "rect,10,20,110,90", std::string("gradation,10,0,0,100,0,0,") + c.n,
           "mode,rect", "fill,"});
    std::vector<std::string> expected = {"fill 0,0,100,50 0/0/0"};
    expected.insert(expected.end(), c.bands.begin(), c.bands.end());
    expected.push_back("fill 10,20,110,90 100/0/0");  // the end colour became current
    EXPECT_EQ(surface.calls, expected) << c.mode;
  }
}

// After drawing, the position moves by the measured size in the direction of the current mode.
// "ab" is 20 wide, so "cde" starts at 25; "x" starts at 55 on the same line, and "yy" goes 20
// lower. Mode rect clips to the rectangle and mode left draws no text.
TEST_F(PainterFixture, StringsFollowOnALineOrStack) {
  auto calls = Paint({"mode,right", "rect,5,7", "|ab", "string,cde", "mode,bottom", "|x", "|yy", "mode,rect",
                      "rect,0,0,50,60", "|clip", "mode,left", "|nothing"});
  std::vector<std::string> expected = {
      "fill 0,0,1024,768 0/0/0", "text ab 5,7,25,27",     "text cde 25,7,55,27",
      "text x 55,7,65,27",       "text yy 55,27,75,47", "clipped clip 0,0,50,60",
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(PainterFixture, FontFieldsAndColours) {
  auto calls = Paint({"fill,1,2,3", "font,200", "font,7,8,9,%10,3,0,0,700,,,,128,0,0,0,0,Gothic Face",
                      "font,1,1,1,12", "height,30"});
  std::vector<std::string> expected = {
      "fill 0,0,1024,768 0/0/0", "fill 0,0,1024,768 1/2/3",  // point mode: "fill" paints nothing
  };
  // Keeps just the page fill. The colour set by "fill,1,2,3" shows up later, as the 2/3 that
  // "font,200" leaves unchanged.
  expected.resize(1);
  // "%10" is a tenth of the page height, 768, cut to 76. Fields left out of a later "font" keep
  // their values, so width 3, weight 700 and the face survive. "height,30" resets the width to 0
  // and sets no colour.
  expected.insert(expected.end(), {"colour 200/2/3", "font 0,0,0,0,", "colour 7/8/9", "font 76,3,700,128,Gothic Face",
                                   "colour 1/1/1", "font 12,3,700,128,Gothic Face", "font 30,0,700,128,Gothic Face"});
  EXPECT_EQ(calls, expected);
}

// Tiles start at the page's edge and continue until it is covered, so the last one may stick out:
// three of height 20 reach 60 on a page 50 high. Center gives (100-30)/2 = 35 and (50-20)/2 = 15.
// Mode rect stretches to the rectangle, while point keeps the bitmap's size. A following string
// starts at the corner of the first bitmap drawn, except after mode point, where it starts at 0,0.
TEST_F(PainterFixture, BitmapPlacement) {
  page = {0, 0, 100, 50};
  fs.Put("C:\\pkg\\b.bmp", BitmapFile(30, 20));
  struct {
    const char* mode;
    std::vector<std::string> draws;
    const char* after;  // where a following string in mode bottom goes
  } cases[] = {
      {"point", {"bitmap 30x20 40,40,70,60"}, "0,0,10,20"},
      {"left", {"bitmap 30x20 0,0,30,20", "bitmap 30x20 0,20,30,40", "bitmap 30x20 0,40,30,60"}, "0,0,10,20"},
      {"top", {"bitmap 30x20 0,0,30,20", "bitmap 30x20 30,0,60,20", "bitmap 30x20 60,0,90,20",
               "bitmap 30x20 90,0,120,20"}, "0,0,10,20"},
      {"right", {"bitmap 30x20 70,0,100,20", "bitmap 30x20 70,20,100,40", "bitmap 30x20 70,40,100,60"},
       "70,0,80,20"},
      {"bottom", {"bitmap 30x20 0,30,30,50", "bitmap 30x20 30,30,60,50", "bitmap 30x20 60,30,90,50",
                  "bitmap 30x20 90,30,120,50"}, "0,30,10,50"},
      {"center", {"bitmap 30x20 35,15,65,35"}, "35,15,45,35"},
      {"rect", {"bitmap 30x20 40,40,90,45"}, "40,40,50,60"},
  };
  for (const auto& c : cases) {
    surface.calls.clear();
    Paint({std::string("mode,") + c.mode, "rect,40,40,90,45", "bitmap,b.bmp", "mode,bottom", "|s"});
    std::vector<std::string> expected = {"fill 0,0,100,50 0/0/0"};
    expected.insert(expected.end(), c.draws.begin(), c.draws.end());
    expected.push_back(std::string("text s ") + c.after);
    EXPECT_EQ(surface.calls, expected) << c.mode;
  }
  surface.calls.clear();
  page = {0, 0, 40, 30};
  Paint({"mode,page", "bitmap,b.bmp"});
  EXPECT_EQ(surface.calls.size(), 1u + 4u);  // 2 x 2 tiles over a 40 x 30 page
}

// A file that is found in neither place leaves no call and does not stop the items after it. The
// metafile in mode center is missing from the expected list because that mode does not play it.
TEST_F(PainterFixture, FilesFromBaseThenAsWrittenElseSkipped) {
  fs.Put("C:\\pkg\\a.emf", "A");
  fs.Put("plain.emf", "P");
  fs.Put("C:\\pkg\\t.txt", "one\r\ntwo");
  auto calls = Paint({"mode,rect", "rect,1,2,3,4", "meta,a.emf", "meta,plain.emf", "meta,gone.emf",
                      "mode,page", "meta,a.emf", "mode,center", "meta,a.emf", "mode,right", "rect,0,0",
                      "text,t.txt", "text,gone.txt", "bitmap,gone.bmp"});
  std::vector<std::string> expected = {"fill 0,0,1024,768 0/0/0", "meta A 1,2,3,4", "meta P 1,2,3,4",
                                       "meta A 0,0,1024,768", "text one\r\ntwo 0,0,30,40"};
  EXPECT_EQ(calls, expected);
}

TEST(PageItems, BrokenBitmapsAreRejected) {
  std::string good = BitmapFile(3, 2);
  ASSERT_TRUE(ParseBitmapFile(good));
  // Works on a copy, so each case differs from the valid file in a single byte. The offsets follow
  // the BMP layout: 2 file size, 10 pixel offset, 14 header size, 18 width, 28 bit count, 30
  // compression.
  auto withByte = [&](size_t at, char v) { std::string b = good; b[at] = v; return b; };
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"too short", good.substr(0, 53)},
      {"no signature", withByte(0, 'X')},
      {"file size beyond the file", withByte(2, char(good.size() + 1))},
      {"rows cut short", good.substr(0, good.size() - 1)},
      {"pixel offset inside the header", withByte(10, 20)},
      {"header not 40 bytes", withByte(14, 12)},
      {"zero width", withByte(18, 0)},
      {"odd bit count", withByte(28, 16)},
      {"compressed", withByte(30, 1)},
      {"huge width", withByte(21, 0x7f)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseBitmapFile(c.bytes)) << c.name;

  auto eight = ParseBitmapFile(BitmapFile(5, 3, 8));
  ASSERT_TRUE(eight);
  // The 40 byte header is followed by a palette of 256 colours at 4 bytes.
  EXPECT_EQ(eight->info.size(), 40u + 1024u);
  // Rows are padded to a multiple of 4 bytes, so 5 pixels of one byte take 8.
  EXPECT_EQ(eight->pixels.size(), 8u * 3u);
  std::string topDown = BitmapFile(3, 2);
  // The height is a signed little-endian number at offset 22; FE FF FF FF is -2, the BMP way of
  // saying that the top row comes first.
  topDown[22] = char(0xFE), topDown[23] = topDown[24] = topDown[25] = char(0xFF);  // height -2
  auto flipped = ParseBitmapFile(topDown);
  ASSERT_TRUE(flipped);
  EXPECT_EQ(flipped->height, 2);
}

// A page begins after its "page" line and ends at the next one, so firstItem is the index of that
// line plus one: 1 gives 2, and 5 gives 6. Buttons are taken from within the page. One that is
// absent or says "none" has the target kPageNone. The caption is everything after the second
// comma, which is how "a,b" keeps its comma.
TEST(PageItems, SelectPage) {
  std::vector<std::string> items = {
      "fill,1",         "page,Install",     "button1,2,Next >", "button3,none", "fill,2",
      "page,2",         "button1,install",  "button2,uninstall now,&Back", "BUTTON3,7,a,b", "page,7", "fill,3",
  };
  auto first = SelectPage(items, kPageInstall);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->firstItem, 2u);
  EXPECT_EQ(first->buttons[0].target, 2);
  EXPECT_EQ(first->buttons[0].caption, "Next >");
  EXPECT_EQ(first->buttons[1].target, kPageNone);
  EXPECT_EQ(first->buttons[2].target, kPageNone);
  EXPECT_FALSE(first->buttons[2].caption);

  auto second = SelectPage(items, 2);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->firstItem, 6u);
  EXPECT_EQ(second->buttons[0].target, kPageInstall);
  EXPECT_EQ(second->buttons[1].target, kPageUninstall);  // recognised by its beginning
  EXPECT_EQ(second->buttons[1].caption, "&Back");
  EXPECT_EQ(second->buttons[2].target, 7);
  EXPECT_EQ(second->buttons[2].caption, "a,b");

  // A page without buttons is still found.
  EXPECT_TRUE(SelectPage(items, 7));
  EXPECT_FALSE(SelectPage(items, kPageVersionUp));
  EXPECT_FALSE(SelectPage(items, 0));  // "fill" items are no pages
}

// The result names what stands in the way: the file that is missing, the key if no file is named,
// or the special readme when No=0 leaves it without items. nullopt means there is nothing to
// report.
TEST(PageItems, AnAgreementThatCannotBeShownIsNamed) {
  FakeFileSystem fs;
  FakeSystem sys;
  // Writes the script anew and builds a new Script from it, so the cases do not affect each other.
  auto missing = [&](const std::string& script) {
    fs.Put("C:\\pkg\\Setup.ini", script);
    return MissingAgreement(fs, sys, Script(fs, "C:\\pkg\\Setup.ini"), kPageInstall);
  };
  fs.Put("license.txt", "x");
  EXPECT_EQ(missing("[Go]\r\nAgree=1\r\n[Readme]\r\nFile=license.txt\r\nDone=2\r\n"), std::nullopt);
  EXPECT_EQ(missing("[Go]\r\nAgree=1\r\n[Readme]\r\nFile=gone.txt\r\nDone=2\r\n"), "gone.txt");
  EXPECT_EQ(missing("[Go]\r\nAgree=1\r\n[Readme]\r\nDone=2\r\n"), "[Readme] File");
  EXPECT_EQ(missing("[Go]\r\nAgree=1\r\n[Readme]\r\nFile=ReadMe.Special\r\nNo=0\r\n"), "ReadMe.Special");
  EXPECT_EQ(missing("[Readme]\r\nFile=gone.txt\r\nDone=2\r\n"), std::nullopt);  // no agreement asked
}

// With Named the file is looked for in that folder, otherwise under the name as written; both
// copies of read.txt are put there for this. A painted readme is available for a page if its items
// contain that page.
TEST(PageItems, ReadmeAvailable) {
  FakeFileSystem fs;
  FakeSystem sys;
  auto available = [&](const std::string& script, int pageId) {
    fs.Put("C:\\pkg\\Setup.ini", script);
    return ReadmeAvailable(fs, sys, Script(fs, "C:\\pkg\\Setup.ini"), pageId);
  };
  fs.Put("C:\\App\\read.txt", "x");
  fs.Put("read.txt", "x");
  EXPECT_FALSE(available("[Readme]\r\nDone=1\r\n", -1));
  EXPECT_TRUE(available("[Readme]\r\nFile=read.txt\r\n[Root]\r\nNamed=C:\\App\r\n", -1));
  EXPECT_FALSE(available("[Readme]\r\nFile=other.txt\r\n[Root]\r\nNamed=C:\\App\r\n", -1));
  EXPECT_TRUE(available("[Readme]\r\nFile=read.txt\r\n", -1));  // no Named: the name as written
  // No=3 admits items 0 to 2, which hold the pages versionup and 5 but not install.
  const std::string painted = "[Readme]\r\nFile=readme.special\r\nNo=3\r\n0=fill,1\r\n1=page,versionup\r\n2=page,5\r\n";
  EXPECT_TRUE(available(painted, kPageVersionUp));
  EXPECT_TRUE(available(painted, 5));
  EXPECT_FALSE(available(painted, kPageInstall));
  // Items at No and beyond do not count.
  EXPECT_FALSE(available("[Readme]\r\nFile=ReadMe.Special\r\nNo=1\r\n0=fill,1\r\n1=page,install\r\n", -1));
}

}  // namespace
}  // namespace setup::page_items_test
