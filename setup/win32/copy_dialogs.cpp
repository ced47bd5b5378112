/*
 * Puts the copy engine's questions to the user and turns the outcome into its answers. Each dialog
 * is modal: the method packs pointers to its arguments into a struct, the dialog procedure reads
 * them once while starting up, and the value given to EndDialog comes back as the result. Progress
 * is the exception, writing into the owner window while the copy goes on.
 */
#include "win32/copy_dialogs.h"

#include "core/messages.h"
#include "core/resource_ids.h"
#include "win32/win_text.h"

namespace setup::win {

namespace {

// Borrows the caller's strings. That holds because DialogBoxParamW returns only after the dialog
// has closed.
struct FailureArgs {
  const std::string* destination;
  const std::string* errorText;
  bool japanese;
};

INT_PTR CALLBACK FailureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* args = reinterpret_cast<FailureArgs*>(lParam);
      SetWindowTextUtf8(dialog, *args->destination);
      SetWindowTextUtf8(GetDlgItem(dialog, IDC_FAIL_ERROR), *args->errorText);
      // The template's own texts stay for Japanese; otherwise each listed control gets its English
      // text.
      if (!args->japanese)
        for (const auto& c : CopyFailureEnglish()) SetDlgItemTextW(dialog, c.id, Wide(c.english).c_str());
      SetFocus(GetDlgItem(dialog, IDC_FAIL_RETRY));
      // FALSE tells the system that the focus has been set here; TRUE would let it move the focus
      // to its own choice.
      return FALSE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_FAIL_RETRY: EndDialog(dialog, static_cast<INT_PTR>(FailureAnswer::Retry)); return TRUE;
        case IDC_FAIL_REBOOT_THIS: EndDialog(dialog, static_cast<INT_PTR>(FailureAnswer::RestartThis)); return TRUE;
        case IDC_FAIL_REBOOT_ALL: EndDialog(dialog, static_cast<INT_PTR>(FailureAnswer::RestartAll)); return TRUE;
        case IDC_FAIL_GIVEUP_THIS: EndDialog(dialog, static_cast<INT_PTR>(FailureAnswer::GiveUp)); return TRUE;
        case IDC_FAIL_STOP: EndDialog(dialog, static_cast<INT_PTR>(FailureAnswer::Stop)); return TRUE;
      }
      return TRUE;  // escape and the close box do nothing
    case WM_CLOSE:
      return TRUE;
  }
  return FALSE;
}

struct ListArgs {
  const std::string* title;
  const std::string* content;
  bool japanese;
};

INT_PTR CALLBACK FailureListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* args = reinterpret_cast<ListArgs*>(lParam);
      SetWindowTextUtf8(dialog, *args->title);
      FitToScreen(dialog);
      SetWindowTextUtf8(GetDlgItem(dialog, IDC_END_README), Text(Msg::FailureListContinue, args->japanese));
      HWND edit = GetDlgItem(dialog, IDC_README_TEXT);
      int tab = 16;
      // A single value sets evenly spaced tab stops, 16 dialog units apart, for the whole text.
      SendMessageW(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
      SetWindowTextUtf8(edit, *args->content);
      SetFocus(edit);
      // Puts the caret at the start with nothing selected, so a key press does not act on the
      // whole list.
      SendMessageW(edit, EM_SETSEL, 0, 0);
      return FALSE;
    }
    case WM_COMMAND:
      // There is nothing to decide here, so escape closes the list just as the button does.
      if (LOWORD(wParam) == IDC_END_README || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, 1);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

// Each direction is handled alone: a window 1200 wide on a screen of 1024 moves to x 0 and is cut
// to 1024, while a height that fits keeps its position and size.
void FitToScreen(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  int x = r.left, y = r.top, w = r.right - r.left, h = r.bottom - r.top;
  if (w > screenW) { x = 0; w = screenW; }
  if (h > screenH) { y = 0; h = screenH; }
  MoveWindow(window, x, y, w, h, TRUE);
}

bool WinCopyUi::AskOverwrite(const std::string& text, const std::string& caption, bool defaultNo) {
  UINT style = MB_YESNO | MB_ICONQUESTION | (defaultNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
  // Only an explicit yes overwrites; a message box that could not be shown returns 0 and so counts
  // as no.
  return MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(), style) == IDYES;
}

FailureAnswer WinCopyUi::AskFailure(const std::string& destination, const std::string& errorText) {
  FailureArgs args{&destination, &errorText, japanese_};
  INT_PTR r = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_COPY_FAILURE), owner_,
                              FailureProc, reinterpret_cast<LPARAM>(&args));
  // DialogBoxParamW returns -1 when the dialog cannot be created. Giving up on this file lets the
  // call end with a definite answer, where Retry could repeat the same failure.
  if (r < 0 || r > 4) return FailureAnswer::GiveUp;
  return static_cast<FailureAnswer>(r);
}

void WinCopyUi::ShowFailureList(const std::string& title, const std::string& content) {
  ListArgs args{&title, &content, japanese_};
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_FAILURE_LIST), owner_, FailureListProc,
                  reinterpret_cast<LPARAM>(&args));
}

void WinCopyUi::ShowError(const std::string& text, const std::string& caption) {
  MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

void WinCopyUi::RepaintBackground() {
  if (!background_) return;
  // FALSE leaves the old picture unerased, which avoids flicker; UpdateWindow then paints at once,
  // without waiting for the message loop.
  InvalidateRect(background_, nullptr, FALSE);
  UpdateWindow(background_);
}

void WinCopyUi::Progress(size_t done, size_t total) {
  const DWORD now = GetTickCount();
  // Fewer than 100 items show no count, and updates are at least 250 ms apart. The unsigned
  // subtraction stays right when the tick counter wraps to zero.
  if (total < 100 || now - shown_ < 250) return;
  shown_ = now;
  std::string text = Text(Msg::StatusCopying, japanese_) + " " + std::to_string(done) + " / " + std::to_string(total);
  SetDlgItemTextW(owner_, IDC_STATUS, Wide(text).c_str());
  // The copy runs inside a click: only the paint messages are let through.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
  UpdateWindow(owner_);
}

}  // namespace setup::win
