// The copy engine's questions as Win32 dialogs and message boxes.
#pragma once

#include <windows.h>

#include "core/copy_engine.h"

namespace setup::win {

class WinCopyUi : public CopyUi {
 public:
  WinCopyUi(HWND owner, HWND background, bool japanese)
      : owner_(owner), background_(background), japanese_(japanese) {}

  bool AskOverwrite(const std::string& text, const std::string& caption, bool defaultNo) override;
  FailureAnswer AskFailure(const std::string& destination, const std::string& errorText) override;
  void ShowFailureList(const std::string& title, const std::string& content) override;
  void ShowError(const std::string& text, const std::string& caption) override;
  void RepaintBackground() override;
  // The status line shows the count, a few times a second.
  void Progress(size_t done, size_t total) override;

 private:
  HWND owner_;
  DWORD shown_ = 0;
  HWND background_;
  bool japanese_;
};

// Moves and cuts a window that is larger than the screen to fit it.
void FitToScreen(HWND window);

}  // namespace setup::win
