// Painted pages: the background screen behind the main dialog, the painted
// readme walked by its buttons, and the readme as an agreement.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "bitmap_file.h"
#include "core/resource_ids.h"
#include "wine/wine_harness.h"

namespace setup::wine::pages_test {
namespace {

// Windows virtual key codes, passed to the driver as decimal numbers.
constexpr int kVkReturn = 13, kVkEscape = 27;

// The default of -1 lies outside the range of a byte, so a pixel that could not be read is unequal
// to any real colour and the comparison fails instead of passing by chance.
struct Rgb {
  int r = -1, g = -1, b = -1;
  bool operator==(const Rgb&) const = default;
};
// Lets GoogleTest print the three channels when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A 24-bit bottom-up bitmap file as the driver writes it.
class Shot {
 public:
  // A file shorter than the 54 bytes of the two bitmap headers leaves width and height at 0, and
  // At then answers with the default colour for any position. The offsets read are those of the
  // pixel data, the width and the height.
  explicit Shot(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < 54) return;
    offset_ = Le32(10);
    width_ = static_cast<int>(Le32(18));
    height_ = static_cast<int>(Le32(22));
  }
  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const {
    // Rows are padded to a multiple of four bytes: a width of 10 needs 30 bytes and takes 32.
    size_t stride = (size_t(width_) * 3 + 3) / 4 * 4;
    // The last row of the picture comes first in the file, hence height - 1 - y. For a position
    // outside the picture this unsigned sum may wrap around, which does no harm because it is not
    // used before the range check on the next line.
    size_t at = offset_ + size_t(height_ - 1 - y) * stride + size_t(x) * 3;
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || at + 3 > bytes_.size()) return {};
    auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes_[i]); };
    // A pixel is stored as blue, green, red, so the bytes are taken in reverse.
    return {byte(at + 2), byte(at + 1), byte(at)};
  }

 private:
  uint32_t Le32(size_t at) const {
    uint32_t v = 0;
    // Starts at the highest byte and shifts it up. The cast keeps bytes from 0x80 on from being
    // sign-extended. The caller must know that four bytes are there, which the constructor's
    // length check ensures.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes_[at + i]);
    return v;
  }
  std::string bytes_;
  size_t offset_ = 0;
  int width_ = 0, height_ = 0;
};

std::string BitmapFile(int w, int h, Rgb c, int bits) {
  return testing::BitmapFile(w, h, bits, uint8_t(c.r), uint8_t(c.g), uint8_t(c.b));
}

// An enhanced metafile of one filled rectangle over its whole 10 x 10 frame.
std::string MetafileOfBox(Rgb c) {
  // The records are written in file order, and the header must agree with them. Its 168 bytes are
  // 88 for the header, then 24, 12, 24 and 20 for the four records after it, which makes 5
  // records. The 2 handles are the brush and the reserved handle 0. Changing a record means
  // correcting these numbers too.
  std::string f;
  auto le32 = [&f](uint32_t v) {
    for (int i = 0; i < 4; ++i) f += char(v >> (8 * i) & 0xFF);
  };
  // Header: bounds, frame (0.01 mm; one pixel is one millimetre below),
  // signature, version, bytes, records, handles, reserved, description,
  // palette, device size in pixels and in millimetres.
  for (uint32_t v : {1u, 88u, 0u, 0u, 9u, 9u, 0u, 0u, 1000u, 1000u, 0x464D4520u, 0x10000u, 168u, 5u, 2u,
                     0u, 0u, 0u, 100u, 100u, 100u, 100u})
    le32(v);
  // The colour is packed with red in the lowest byte: {200, 200, 0} becomes 200 + 200 * 256 =
  // 51400. The third value, 1, is the handle under which the next record selects the brush.
  for (uint32_t v : {39u, 24u, 1u, 0u, uint32_t(c.r | c.g << 8 | c.b << 16), 0u}) le32(v);  // solid brush
  for (uint32_t v : {37u, 12u, 1u}) le32(v);                                              // selected
  for (uint32_t v : {43u, 24u, 0u, 0u, 10u, 10u}) le32(v);                                // rectangle
  // The end record repeats its own size, 20, as its last value.
  for (uint32_t v : {14u, 20u, 0u, 16u, 20u}) le32(v);                                    // end
  return f;
}

class PagesTest : public WineTest {
 protected:
  // A screenshot of the window, kept under SETUP_TEST_SHOTS when that is set.
  Shot Screenshot(const std::string& title, int id, const std::string& name) {
    const std::string file = "C:\\shots\\" + name + ".bmp";
    // The driver writes straight to this path, so the folder is made first.
    std::filesystem::create_directories(Unix("C:\\shots"));
    CommandResult r = Driver({"shot", title, std::to_string(id), file});
    // A failed shot is reported here but does not stop the test. The caller then gets an empty
    // Shot, whose pixels match no expected colour.
    EXPECT_EQ(r.status, 0) << name;
    auto bytes = ReadFile(file);
    // The copy is made just when the variable is set and the file could be read. Overwriting is
    // allowed so that a second run with the same folder does not fail on the files of the first.
    if (const char* keep = std::getenv("SETUP_TEST_SHOTS"); keep && bytes) {
      std::filesystem::create_directories(keep);
      std::filesystem::copy_file(Unix(file), std::string(keep) + "/" + name + ".bmp",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return Shot(bytes.value_or(""));
  }
  // The colour in the middle of the window's client area.
  Rgb Middle(const Shot& shot) { return shot.At(shot.Width() / 2, shot.Height() / 2); }
  bool Key(const std::string& title, int id, int vk) {
    return Driver({"key", title, std::to_string(id), std::to_string(vk)}).status == 0;
  }
};

std::string TextOf(const std::string& dump, int id) { return Field(ControlLine(dump, id), "text"); }

TEST_F(PagesTest, BackgroundScreenIsPaintedBehindTheDialog) {
  // A "rect" line sets the place for the drawing lines after it, and the "mode" before it decides
  // how that place is read. The gradation ends in the number of bands, 2. broken.bmp is cut to 300
  // bytes although its pixels alone need 16 * 16 * 3 = 768. The white fill stands behind
  // "page,end": if it were carried out, it would cover everything checked below.
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[Check]\nDesktop=1\n"
              "[Back]\nDo=1\n"
              "0=mode,left\n"
              "1=rect,0,0,%100,%100\n"
              "2=gradation,255,0,0,0,0,255,2\n"
              "3=mode,point\n"
              "4=rect,100,100\n"
              "5=bitmap,green.bmp\n"
              "6=rect,700,100\n"
              "7=bitmap,%root%palette.bmp\n"
              "8=bitmap,broken.bmp\n"
              "9=mode,rect\n"
              "10=rect,300,500,400,600\n"
              "11=meta,box.emf\n"
              "12=page,end\n"
              "13=mode,page\n"
              "14=fill,255,255,255\n",
              {{"green.bmp", BitmapFile(16, 16, {0, 200, 0}, 24)},
               {"palette.bmp", BitmapFile(16, 16, {0, 0, 160}, 8)},
               {"broken.bmp", BitmapFile(16, 16, {255, 255, 0}, 24).substr(0, 300)},
               {"box.emf", MetafileOfBox({200, 200, 0})}});
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  // An empty title and id 0 ask for the whole screen instead of one window.
  Shot screen = Screenshot("", 0, "11-background");
  // The coordinates below are fixed for 1024 x 768, so another screen size has to end the test
  // here.
  ASSERT_EQ(screen.Width(), 1024);
  ASSERT_EQ(screen.Height(), 768);
  // Two bands of a left-to-right gradation: the start colour, then halfway
  // with integer division (255 - 255/2, 255/2).
  EXPECT_EQ(screen.At(5, 700), (Rgb{255, 0, 0}));
  // Two bands on 1024 pixels give 0 to 511 and 512 to 1023; this pixel and the next one stand on
  // either side of the border.
  EXPECT_EQ(screen.At(511, 5), (Rgb{255, 0, 0}));
  EXPECT_EQ(screen.At(512, 5), (Rgb{128, 0, 127}));
  EXPECT_EQ(screen.At(1018, 760), (Rgb{128, 0, 127}));
  // Bitmaps at their places; the broken one and everything after "page" are not drawn.
  EXPECT_EQ(screen.At(100, 100), (Rgb{0, 200, 0}));
  // The bitmap is drawn unscaled: 16 pixels from 100 reach up to 115, and 116 shows the background
  // again.
  EXPECT_EQ(screen.At(115, 115), (Rgb{0, 200, 0}));
  EXPECT_EQ(screen.At(116, 116), (Rgb{255, 0, 0}));
  // This bitmap has 8 bits per pixel and is named through %root%, so the palette and the expansion
  // of the path are covered together.
  EXPECT_EQ(screen.At(707, 107), (Rgb{0, 0, 160}));
  // The metafile stretched into its rectangle.
  EXPECT_EQ(screen.At(350, 550), (Rgb{200, 200, 0}));
  EXPECT_EQ(screen.At(320, 590), (Rgb{200, 200, 0}));
  // Ten pixels left of the rectangle's edge at 300, where the first band must still be visible.
  EXPECT_EQ(screen.At(290, 550), (Rgb{255, 0, 0}));
  // The dialog stands in front of the background.
  Shot dialog = Screenshot("Test App", IDC_FOLDER, "11-background-dialog");
  EXPECT_NE(Middle(dialog), (Rgb{255, 0, 0}));
  EXPECT_NE(Middle(dialog), (Rgb{128, 0, 127}));
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
}

TEST_F(PagesTest, PaintedReadmeIsWalkedByItsButtons) {
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[Check]\nDesktop=1\n"
              "[Readme]\nFile=ReadMe.Special\nDone=1\nNo=17\n"
              "0=page,install\n"
              "1=button1,2,&Next\n"
              "2=mode,page\n"
              "3=fill,255,0,0\n"
              "4=page,2\n"
              "5=button1,install,&Back\n"
              "6=button2,3,Ne&xt\n"
              "7=mode,page\n"
              "8=fill,0,255,0\n"
              "9=mode,bottom\n"
              "10=|Second page\n"
              "11=page,3\n"
              "12=button1,2,&Back\n"
              "13=button3,99,&Gone\n"
              "14=mode,page\n"
              "15=fill,0,0,255\n"
              "16=page,4\n");
  StartSetup();
  std::string main = Dump("Test App", IDC_FOLDER, 60);
  ASSERT_TRUE(Visible(main, IDC_README)) << main;
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDC_README));

  // Each step clicks a button of the page before it and then describes the page expected. The path
  // is install, 2, 3, 2, 3. It has to end on page 3, since the last click of the test needs that
  // page's third button.
  struct Step {
    int click;  // 0: none
    Rgb colour;
    std::vector<std::pair<int, std::string>> buttons;  // visible, with captions
  } steps[] = {
      {0, {255, 0, 0}, {{IDC_PAGE_BUTTON1, "&Next"}}},
      {IDC_PAGE_BUTTON1, {0, 255, 0}, {{IDC_PAGE_BUTTON1, "&Back"}, {IDC_PAGE_BUTTON2, "Ne&xt"}}},
      {IDC_PAGE_BUTTON2, {0, 0, 255}, {{IDC_PAGE_BUTTON1, "&Back"}, {IDC_PAGE_BUTTON3, "&Gone"}}},
      {IDC_PAGE_BUTTON1, {0, 255, 0}, {{IDC_PAGE_BUTTON1, "&Back"}, {IDC_PAGE_BUTTON2, "Ne&xt"}}},
      {IDC_PAGE_BUTTON2, {0, 0, 255}, {{IDC_PAGE_BUTTON1, "&Back"}, {IDC_PAGE_BUTTON3, "&Gone"}}},
  };
  int n = 0;
  for (const auto& step : steps) {
    ++n;
    // The readme window shares its caption with the main dialog and is told apart by the control
    // IDC_END_README.
    if (step.click) ASSERT_TRUE(Click("Test App", IDC_END_README, step.click)) << n;
    // Changing the page keeps the same window, so there is no new window to wait for; the pause
    // gives it time to repaint.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // A driver start that Wine lets fail now and then says nothing of the window: asked once more.
    CommandResult dr;
    for (int attempt = 0; attempt < 2 && dr.out.empty(); ++attempt)
      dr = Driver({"dump", "Test App", std::to_string(IDC_END_README), "30"});
    std::string dump = dr.out;
    ASSERT_FALSE(dump.empty()) << n << " status " << dr.status;
    EXPECT_FALSE(Visible(dump, IDC_README_TEXT)) << n;
    EXPECT_TRUE(Visible(dump, IDC_END_README)) << n;
    for (int id : {IDC_PAGE_BUTTON1, IDC_PAGE_BUTTON2, IDC_PAGE_BUTTON3}) {
      auto it = std::find_if(step.buttons.begin(), step.buttons.end(), [id](auto& b) { return b.first == id; });
      // Buttons are checked in both directions, so one left over from the page before is noticed:
      // button 2 of page 2 must be hidden on page 3.
      EXPECT_EQ(Visible(dump, id), it != step.buttons.end()) << n << " button " << id;
      if (it != step.buttons.end()) EXPECT_EQ(TextOf(dump, id), it->second) << n;
    }
    Shot shot = Screenshot("Test App", IDC_END_README, "11-readme-page" + std::to_string(n));
    // Each page fills itself with a colour of its own, so the middle pixel tells which page was
    // really painted.
    EXPECT_EQ(Middle(shot), step.colour) << n;
  }
  // A button naming a page that does not exist ends the readme; the main dialog goes on.
  ASSERT_TRUE(Click("Test App", IDC_END_README, IDC_PAGE_BUTTON3));
  EXPECT_TRUE(Gone("Test App", IDC_END_README));
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
}

TEST_F(PagesTest, PlainReadmeFillsTheWindowAndEnterClosesIt) {
  MakePackage("[Setup]\nName=Test App\n[Root]\nName=TestApp\n[Check]\nDesktop=1\n"
              "[Readme]\nFile=notes.txt\nDone=1\n",
              {{"notes.txt", "line one\nline two\n"}});
  StartSetup();
  ASSERT_TRUE(WaitWindow("Test App", IDC_FOLDER, 60));
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDC_README));
  std::string dump = Dump("Test App", IDC_END_README, 30);
  ASSERT_FALSE(dump.empty());
  // No [Root] Named yet: the name is taken as written, relative to the package folder.
  EXPECT_EQ(TextOf(dump, IDC_README_TEXT), "line one\\r\\nline two\\r\\n");
  const std::string edit = ControlLine(dump, IDC_README_TEXT);
  EXPECT_EQ(IntField(edit, "x"), 0);
  EXPECT_EQ(IntField(edit, "y"), 0);
  // Together with the position 0, 0 this means that the text covers the whole client area and no
  // room is kept for buttons.
  EXPECT_EQ(IntField(edit, "w"), IntField(dump, "client_w"));
  EXPECT_EQ(IntField(edit, "h"), IntField(dump, "client_h"));
  // The end button exists but is hidden, so it can still identify the window; the keyboard is used
  // to close it.
  for (int id : {IDC_PAGE_BUTTON1, IDC_PAGE_BUTTON2, IDC_PAGE_BUTTON3, IDC_END_README})
    EXPECT_FALSE(Visible(dump, id)) << id;
  ASSERT_TRUE(Key("Test App", IDC_END_README, kVkReturn));
  EXPECT_TRUE(Gone("Test App", IDC_END_README));
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDCANCEL));
  ASSERT_TRUE(WaitSetup(60));
}

// Agree=1 with Done=2 brings the readme up as an agreement. Auto is not set, so after acceptance
// the main dialog waits for its OK.
const char kAgreement[] =
    "[Setup]\nName=Test App\n[Root]\nName=%programs%\\TestApp\n[Check]\nDesktop=1\n"
    "[Go]\nAgree=1\n[Readme]\nFile=license.txt\nDone=2\n[CopyFile]\n0=a.txt\n";
// The tab is there to show that it reaches the text control unchanged.
const char kLicense[] = "Terms\r\n\tof use\r\n";

TEST_F(PagesTest, AgreementDeclinedInstallsNothing) {
  MakePackage(kAgreement, {{"a.txt", "alpha"}, {"license.txt", kLicense}});
  StartSetup();
  // The agreement comes before the main dialog.
  std::string dump = Dump("Test App", IDC_END_README, 60);
  ASSERT_FALSE(dump.empty());
  // A wait of 0 seconds is a single look. It is meaningful here because the agreement is already
  // on the screen, so the main dialog has had its chance to appear first.
  EXPECT_FALSE(WaitWindow("Test App", IDC_FOLDER, 0));
  EXPECT_EQ(TextOf(dump, IDC_README_TEXT), "Terms\\r\\n\\tof use\\r\\n");
  EXPECT_EQ(TextOf(dump, IDC_PAGE_BUTTON1), "I &agree.");
  EXPECT_EQ(TextOf(dump, IDC_PAGE_BUTTON2), "&Cancel");
  EXPECT_TRUE(Visible(dump, IDC_PAGE_BUTTON1));
  EXPECT_TRUE(Visible(dump, IDC_PAGE_BUTTON2));
  EXPECT_FALSE(Visible(dump, IDC_END_README));
  Screenshot("Test App", IDC_END_README, "11-agreement");

  // Enter does nothing; Escape declines and the installer ends.
  ASSERT_TRUE(Key("Test App", IDC_END_README, kVkReturn));
  // A window closed by mistake would need a moment to go; without the pause the next check could
  // still find it and pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  EXPECT_TRUE(WaitWindow("Test App", IDC_END_README, 0));
  ASSERT_TRUE(Key("Test App", IDC_END_README, kVkEscape));
  ASSERT_TRUE(WaitSetup(30));
  EXPECT_FALSE(Exists("C:\\Program Files\\TestApp\\a.txt"));
  // Not even the folder may exist: declining has to end setup before anything is created.
  EXPECT_FALSE(Exists("C:\\Program Files\\TestApp"));
  EXPECT_FALSE(RegKeyExists("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TestApp"));
}

TEST_F(PagesTest, AgreementAcceptedInstalls) {
  locale_ = "ja_JP.UTF-8";
  // The licence is stored in the code page of the Japanese system, as the text of a package for it
  // would be, and has to come out readable in the window.
  MakePackage(kAgreement, {{"a.txt", "alpha"}, {"license.txt", Utf8ToCp932("使用条件\r\n")}});
  StartSetup();
  std::string dump = Dump("Test App", IDC_END_README, 60);
  EXPECT_EQ(TextOf(dump, IDC_README_TEXT), "使用条件\\r\\n");
  EXPECT_EQ(TextOf(dump, IDC_PAGE_BUTTON1), "(&A) 同意します");
  EXPECT_EQ(TextOf(dump, IDC_PAGE_BUTTON2), "(&C) 中止");
  Screenshot("Test App", IDC_END_README, "11-agreement-ja");
  ASSERT_TRUE(Click("Test App", IDC_END_README, IDC_PAGE_BUTTON1));
  std::string main = Dump("Test App", IDC_FOLDER, 30);
  ASSERT_FALSE(main.empty());
  EXPECT_FALSE(Visible(main, IDC_README));  // asked once, then the button is gone
  // The script started with Done=2. Acceptance is written back into the package's own script as 1,
  // and the readme button of the main dialog is hidden accordingly.
  EXPECT_EQ(Ini("C:\\pkg\\Setup.ini", "Readme", "Done"), "1");
  ASSERT_TRUE(Click("Test App", IDC_FOLDER, IDOK));
  ASSERT_TRUE(WaitSetup(90));
  EXPECT_EQ(ReadFile("C:\\Program Files\\TestApp\\a.txt"), "alpha");
}

}  // namespace
}  // namespace setup::wine::pages_test
