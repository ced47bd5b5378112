/*
 * Shows the readme as a modal dialog and turns the way it was closed into the caller's 0 or 1.
 * RunReadmeWindow keeps a ReadmeWindow on its stack and passes its address through WM_INITDIALOG
 * to Proc, which hands later messages to that object. OnInit chooses between an edit box filled by
 * OpenPlain and a picture drawn by ShowPage; afterwards a non-null picture_ is what marks the
 * painted form. Close is the common way out, and it frees the picture before it ends the dialog.
 */
#include "win32/readme_window.h"

#include <array>
#include <memory>
#include <vector>

#include "core/messages.h"
#include "core/page_items.h"
#include "core/resource_ids.h"
#include "core/text.h"
#include "win32/copy_dialogs.h"
#include "win32/page_surface.h"
#include "win32/win_platform.h"
#include "win32/win_text.h"

namespace setup::win {

namespace {

constexpr int kPageButtons[3] = {IDC_PAGE_BUTTON1, IDC_PAGE_BUTTON2, IDC_PAGE_BUTTON3};

// The edit box shows line breaks only as CR LF.
std::string WithCrLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The test looks at the input, not at out, so existing pairs are not doubled: "a\nb\r\nc"
    // becomes "a\r\nb\r\nc". A CR without LF is copied as it is.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

class ReadmeWindow {
 public:
  // Members are initialised in the order of their declaration, so sys_ must stay declared above
  // japanese_, whose value comes from a call on it.
  ReadmeWindow(const Script& script, int pageId)
      : script_(script), pageId_(pageId), agree_(script.ReadInt("Go", "Agree", 0) != 0),
        japanese_(sys_.Japanese()) {}

  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  bool Agree() const { return agree_; }

 private:
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  void Show(int id, bool visible) { ShowWindow(Item(id), visible ? SW_SHOW : SW_HIDE); }
  void OnInit();
  void OpenPlain(const std::string& file);
  bool ShowPage(int target);
  void Navigate(int button);
  void OnCommand(int id, int code);
  void Close(int result) {
    picture_.reset();
    EndDialog(dialog_, result);
  }

  const Script& script_;
  int pageId_;
  bool agree_;
  WinFileSystem fs_;
  WinSystem sys_;
  bool japanese_;
  HWND dialog_ = nullptr;
  // True until OnInit has finished. Filling the edit box sends EN_CHANGE, which OnCommand would
  // otherwise take for typing and close the window at once.
  bool loading_ = true;
  std::vector<std::string> items_;
  std::string base_;
  std::unique_ptr<PagePicture> picture_;
  std::array<int, 3> targets_{kPageNone, kPageNone, kPageNone};
};

INT_PTR CALLBACK ReadmeWindow::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for the messages a dialog gets before WM_INITDIALOG, such as WM_SETFONT, hence the tests
  // of self below.
  auto* self = reinterpret_cast<ReadmeWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      self = reinterpret_cast<ReadmeWindow*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      self->dialog_ = dialog;
      self->OnInit();
      // FALSE keeps the focus that OnInit has set; TRUE would let the dialog manager move it to
      // its default control.
      return FALSE;
    case WM_ERASEBKGND:
      if (!self || !self->picture_) return FALSE;
      // A dialog procedure gives the real result of a message through DWLP_MSGRESULT. The 1 says
      // the background is done, so it is not filled before the picture is copied over it, which
      // would flicker.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
      return TRUE;
    case WM_PAINT: {
      if (!self || !self->picture_) return FALSE;
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      self->picture_->CopyTo(dc, ps.rcPaint);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND:
      if (self) self->OnCommand(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      // The close box, like Escape, declines an agreement.
      if (self) self->Close(self->agree_ ? 0 : 1);
      return TRUE;
    case WM_DESTROY:
      if (self) self->picture_.reset();
      return FALSE;
  }
  return FALSE;
}

void ReadmeWindow::OnInit() {
  std::string name = script_.ReadString("Setup", "Name");
  if (!name.empty()) SetWindowTextUtf8(dialog_, name);
  FitToScreen(dialog_);
  if (!japanese_) SetWindowTextUtf8(Item(IDC_END_README), Text(Msg::ReadmeEnd, false));

  std::string file = script_.ReadString("Readme", "File");
  if (!IsPaintedReadme(file)) {
    OpenPlain(file);
  } else {
    items_ = ReadmeItems(script_);
    base_ = script_.ReadString("Root", "Named");
    RECT client;
    GetClientRect(dialog_, &client);
    picture_ = std::make_unique<PagePicture>(client.right, client.bottom);
    // The buttons stand on the picture; painting it must not cover them.
    SetWindowLongPtrW(dialog_, GWL_STYLE, GetWindowLongPtrW(dialog_, GWL_STYLE) | WS_CLIPCHILDREN);
    Show(IDC_README_TEXT, false);
    if (!ShowPage(pageId_)) {
      Close(1);
      return;
    }
  }
  SetForegroundWindow(dialog_);
  ShowWindow(dialog_, SW_SHOW);
  HWND edit = Item(IDC_README_TEXT);
  // IsWindowVisible also looks at the parent, so the dialog must be shown first. Otherwise the
  // edit box would count as hidden and the button would get the focus.
  SetFocus(IsWindowVisible(edit) ? edit : Item(IDC_END_README));
  SendMessageW(edit, EM_SETSEL, 0, 0);
  loading_ = false;
}

void ReadmeWindow::OpenPlain(const std::string& file) {
  // When neither place gives a file, the window still opens, with the edit box left unfilled.
  auto bytes = fs_.ReadFile(ReadmePath(sys_, script_));
  if (!bytes) bytes = fs_.ReadFile(FileNameOf(file));
  HWND edit = Item(IDC_README_TEXT);
  if (agree_) {
    SetWindowTextUtf8(Item(IDC_PAGE_BUTTON1), Text(Msg::ReadmeAgree, japanese_));
    SetWindowTextUtf8(Item(IDC_PAGE_BUTTON2), Text(Msg::ReadmeDecline, japanese_));
    Show(IDC_PAGE_BUTTON1, true);
    Show(IDC_PAGE_BUTTON2, true);
  } else {
    RECT client;
    GetClientRect(dialog_, &client);
    MoveWindow(edit, 0, 0, client.right, client.bottom, TRUE);
  }
  // With a count of 1 the value is the distance between all tab stops: 16 dialog units, about four
  // average characters, half the default of 32.
  int tab = 16;
  SendMessageW(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
  if (bytes) SetWindowTextUtf8(edit, WithCrLf(PageFileText(fs_, *bytes)));
}

bool ReadmeWindow::ShowPage(int target) {
  // Cleared before the search, so a failed search leaves no targets of the previous page behind.
  targets_ = {kPageNone, kPageNone, kPageNone};
  auto page = SelectPage(items_, target);
  if (!page) return false;
  for (int k = 0; k < 3; ++k) {
    targets_[k] = page->buttons[k].target;
    if (page->buttons[k].caption) SetWindowTextUtf8(Item(kPageButtons[k]), *page->buttons[k].caption);
    Show(kPageButtons[k], targets_[k] >= kPageUninstall);
  }
  Show(IDC_END_README, true);
  // picture_ must exist here: OnInit creates it before its first call, and Navigate returns early
  // without it.
  PaintPicture(*picture_, {fs_, sys_, base_}, std::span(items_).subspan(page->firstItem));
  return true;
}

// A button naming a page that is not there ends the readme rather than
// leaving an empty window that holds the installer.
void ReadmeWindow::Navigate(int button) {
  if (!picture_) return;
  if (!ShowPage(targets_[button])) {
    Close(1);
    return;
  }
  InvalidateRect(dialog_, nullptr, FALSE);
}

void ReadmeWindow::OnCommand(int id, int code) {
  if (loading_) return;
  if (id == IDC_README_TEXT) {
    // A change of the text closes a plain readme. Under an agreement it does nothing, since the
    // answer has to come from a button, Escape or the close box.
    if (code == EN_CHANGE && !agree_) Close(1);
    return;
  }
  if (code != BN_CLICKED) return;
  switch (id) {
    // Enter arrives as IDOK. It is ignored under an agreement, so a stray key press does not
    // accept it.
    case IDOK:
    case IDC_END_README:
      if (!agree_) Close(1);
      break;
    case IDCANCEL:
      Close(agree_ ? 0 : 1);
      break;
    case IDC_PAGE_BUTTON1:
      // The first two buttons have two roles: agree and decline under an agreement, otherwise
      // links to targets_[0] and targets_[1].
      if (agree_) Close(1);
      else Navigate(0);
      break;
    case IDC_PAGE_BUTTON2:
      if (agree_) Close(0);
      else Navigate(1);
      break;
    case IDC_PAGE_BUTTON3:
      Navigate(2);
      break;
  }
}

}  // namespace

int RunReadmeWindow(HWND owner, const Script& script, int pageId) {
  ReadmeWindow window(script, pageId);
  INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_README), owner,
                              ReadmeWindow::Proc, reinterpret_cast<LPARAM>(&window));
  // An agreement that could not be shown was not given.
  if (r < 0) return window.Agree() ? 0 : 1;
  return r == 0 ? 0 : 1;
}

}  // namespace setup::win
