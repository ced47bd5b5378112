/*
 * Runs the installer's main dialog and the install or uninstall it starts, then the work that must
 * wait until the dialog is gone. Opening the dialog settles the mode from the script and the
 * registry, proposes a folder and lays out the options. OK then runs one sequence from start to
 * end on the dialog's own thread, reading its choices from the controls and recording state in the
 * shared script. RunMainDialog looks at the mode left behind: after an uninstall it either asks
 * for a restart or starts a second process to remove what the running program cannot.
 */
#include "win32/main_dialog.h"

#include <shellapi.h>
#include <shlobj.h>

#include <memory>

#include "core/actions.h"
#include "core/copy_engine.h"
#include "core/dialog_layout.h"
#include "core/install_folder.h"
#include "core/log_merge.h"
#include "core/messages.h"
#include "core/page_items.h"
#include "core/resource_ids.h"
#include "core/registry.h"
#include "core/script.h"
#include "core/shell_integration.h"
#include "core/text.h"
#include "core/uninstall.h"
#include "core/wininit.h"
#include "win32/copy_dialogs.h"
#include "win32/readme_window.h"
#include "win32/restart.h"
#include "win32/win_platform.h"
#include "win32/win_shell.h"
#include "win32/win_text.h"

namespace setup::win {

namespace {

// FindEarlierInstallation reads below this key and WriteUninstallEntry writes below it, so an
// installation is found again under the same root name.
constexpr char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// ApplyOptions pairs entry i with plan.rows[i], so this order must match the order of the rows in
// LayoutPlan.
constexpr int kOptionRows[5] = {IDC_MENU, IDC_DESKTOP, IDC_STARTUP, IDC_EXT, IDC_SENDTO};
constexpr int kInstallControls[] = {IDC_FOLDER, IDC_MENU,          IDC_DESKTOP, IDC_STARTUP, IDC_EXT,
                                    IDC_SENDTO, IDC_PACKAGE_GROUP, IDC_COPY,    IDC_DELETE};
constexpr UINT kPauseMs = 500;
constexpr UINT_PTR kAutoStartTimer = 2;
constexpr UINT kAutoStartMs = 300;

// The object belongs to RunMainDialog and is reached from window messages through DWLP_USER. It
// outlives the window, so the mode and the restart flag can still be read after the dialog has
// closed.
class MainDialog {
 public:
  explicit MainDialog(const StartContext& context)
      : context_(context), script_(fs_, context.scriptPath), japanese_(sys_.Japanese()) {}
  ~MainDialog() {
    if (largeIcon_) DestroyIcon(largeIcon_);
    if (smallIcon_) DestroyIcon(smallIcon_);
  }

  int setupMode() const { return setupMode_; }
  bool pendingAtRestart() const { return pendingAtRestart_; }

  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  HWND Item(int id) const { return GetDlgItem(dialog_, id); }
  void Show(int id, bool visible) { ShowWindow(Item(id), visible ? SW_SHOW : SW_HIDE); }
  bool IsChecked(int id) const { return IsDlgButtonChecked(dialog_, id) == BST_CHECKED; }
  void Check(int id, bool on) { CheckDlgButton(dialog_, id, on ? BST_CHECKED : BST_UNCHECKED); }
  // Posted rather than sent, so the click is handled after the current handler returns. It does
  // not change a check box, which is why callers set the box with Check first.
  void PostClick(int id) { PostMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)Item(id)); }
  // Repaints at once, because the sequences do not return to the message loop between their steps
  // and the new text would otherwise appear late.
  void SetStatus(Msg msg) {
    SetWindowTextUtf8(Item(IDC_STATUS), Text(msg, japanese_));
    UpdateWindow(dialog_);
  }
  void HideAndPause(int id) {
    Show(id, false);
    UpdateWindow(dialog_);
    Sleep(kPauseMs);
  }
  // Returns the control's rectangle in the dialog's client coordinates, which SetWindowPos expects
  // for a child. MapWindowPoints converts the RECT as two points, its top left and bottom right
  // corners.
  RECT ClientRectOf(int id) const {
    RECT r;
    GetWindowRect(Item(id), &r);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  void MoveUp(int id, int pixels) {
    RECT r = ClientRectOf(id);
    SetWindowPos(Item(id), nullptr, r.left, r.top - pixels, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }

  void OnInit();
  void FindEarlierInstallation();
  void EnterInstalledMode();
  void ApplyOptions();
  void OnCommand(int id);
  bool OpenReadme();
  std::optional<std::string> InstallFolderProblem(const std::string& folder);
  void BrowseInstallFolder();
  void BrowseMenuFolder();
  void InstallSequence();
  void UninstallSequence();
  void WriteUninstallEntry();
  void SetUpShell(ShellContext& shell);
  // Processes started later inherit this variable, so it has to be set again whenever the chosen
  // folder changes.
  void SetRootNameVariable(const std::string& folder) {
    SetEnvironmentVariableW(L"RootName", Wide(folder).c_str());
  }

  const StartContext& context_;
  WinFileSystem fs_;
  WinSystem sys_;
  WinRegistry registry_;
  WinDesktop desktop_;
  // Declared after fs_, which its constructor uses; japanese_ likewise follows sys_. Members are
  // built in declaration order, so moving these would use unbuilt objects.
  Script script_;
  bool japanese_;
  HWND dialog_ = nullptr;
  HICON largeIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  // 0 is an install or version-up, 1 an installation opened again, and 2 an uninstall that ran to
  // its end. RunMainDialog acts only on 2.
  int setupMode_ = 0;
  int pageId_ = kPageInstall;
  bool versionUp_ = false;
  std::string proposal_;
  std::string earlierScript_;
  // Set when OK starts a sequence and not cleared again, since the dialog closes afterwards. It
  // stops close, cancel, readme and a second OK from acting while a box shown by the sequence
  // dispatches messages.
  bool running_ = false;
  bool checkUninstall_ = false;
  // True when an uninstall left removable files and [Del] Reboot is set. RunMainDialog then asks
  // for a restart instead of starting the removing process.
  bool pendingAtRestart_ = false;
};

INT_PTR CALLBACK MainDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages that arrive before WM_INITDIALOG, hence the tests of self below.
  auto* self = reinterpret_cast<MainDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      self = reinterpret_cast<MainDialog*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      self->dialog_ = dialog;
      self->desktop_.SetOwner(dialog);
      self->OnInit();
      return FALSE;  // focus already set
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(dialog, &ps);
      if (self && self->largeIcon_) {
        RECT r = self->ClientRectOf(IDC_ICON_FRAME);
        DrawIconEx(dc, r.left, r.top, self->largeIcon_, 0, 0, 0, nullptr, DI_NORMAL);
      }
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_COMMAND:
      // Enter and Esc arrive as IDOK and IDCANCEL with a zero high word, which equals BN_CLICKED,
      // so they pass this test as well.
      if (self && HIWORD(wParam) == BN_CLICKED) self->OnCommand(LOWORD(wParam));
      return TRUE;
    case WM_TIMER:
      if (wParam != kAutoStartTimer) break;
      KillTimer(dialog, kAutoStartTimer);
      if (self) self->PostClick(IDOK);
      return TRUE;
    case WM_CLOSE:
      // Closing goes through the cancel branch, so a menu folder chosen but not used is dropped
      // from the script here too.
      if (self && !self->running_) self->OnCommand(IDCANCEL);
      return TRUE;
    case WM_DESTROY:
      // Meant for the background window's loop in wWinMain, as the modal loop ends through
      // EndDialog. RunMainDialog takes it out for a while when it has to show another box.
      PostQuitMessage(0);
      return TRUE;
  }
  return FALSE;
}

// The order matters: the earlier installation decides the folder, the folder and the script decide
// the mode, and ApplyOptions needs the mode and versionUp_. Clicks are posted last, because
// ApplyOptions sets the same boxes.
void MainDialog::OnInit() {
  if (!japanese_)
    for (const auto& c : MainDialogEnglish()) SetDlgItemTextW(dialog_, c.id, Wide(c.english).c_str());
  SetWindowPos(dialog_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetWindowTextUtf8(dialog_, script_.ReadString("Setup", "Name", Text(Msg::DefaultTitle, japanese_)));

  std::string iconFile = script_.ReadString("Desktop", "Icon");
  if (!iconFile.empty()) {
    ExtractIconExW(Wide(iconFile).c_str(), script_.ReadInt("Check", "IconNo", 0), &largeIcon_,
                   &smallIcon_, 1);
    if (largeIcon_) SendMessageW(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
  }

  FindEarlierInstallation();
  // A folder found through the registry wins; only without one is a folder proposed from the root
  // name.
  if (proposal_.empty()) proposal_ = ProposeFolder(sys_, script_.ReadString("Root", "Name"));
  // WriteUninstallEntry later uses this value unchanged as the name of the registry key, and
  // FindEarlierInstallation also searches by the last component, so both reach the same key.
  script_.Write("Root", "Name", LastComponent(proposal_));
  SetWindowTextUtf8(Item(IDC_FOLDER), proposal_);
  SetRootNameVariable(proposal_);

  // A nonzero count of copied files marks this script as belonging to an existing installation, so
  // the dialog opens for uninstalling or changing options.
  if (script_.ReadInt("CopiedFile", "Count", 0) != 0) {
    EnterInstalledMode();
  } else {
    std::string self = script_.ReadString("CopyFile", "Self");
    SetWindowTextUtf8(Item(IDC_PACKAGE_GROUP),
                      self.empty() ? Text(Msg::InstallerPackage, japanese_) : FileNameOf(self));
    if (versionUp_) {
      pageId_ = kPageVersionUp;
      SetWindowTextUtf8(Item(IDC_STATUS), Text(Msg::FolderToVersionUp, japanese_));
    }
  }
  script_.Flush();
  // Installed mode is tested first: a script with copied files whose uninstall entry also exists
  // gives "Uninstall", although versionUp_ is set.
  StartFirstGo(desktop_, ParentOf(context_.programPath),
               setupMode_ == 1 ? "Uninstall" : versionUp_ ? "VersionUp" : "Install");

  // An agreement that cannot be shown cannot be agreed to.
  if (auto missing = setupMode_ == 0 ? MissingAgreement(fs_, sys_, script_, pageId_) : std::nullopt) {
    MessageBoxW(dialog_, Wide(Text(Msg::ReadmeMissing, japanese_) + *missing).c_str(),
                Wide(WindowText(dialog_)).c_str(), MB_OK | MB_ICONERROR);
    EndDialog(dialog_, 0);
    return;
  }
  // 0 hides the readme button, and any other value shows it if there is a readme for this page. 2
  // also opens it right away, unless the setup runs by itself or was started with the uninstall
  // word. Declining it there closes the dialog.
  const int readmeDone = script_.ReadInt("Readme", "Done", 0);
  Show(IDC_README, readmeDone != 0 && ReadmeAvailable(fs_, sys_, script_, pageId_));
  if (readmeDone == 2 && script_.ReadInt("Setup", "Auto", 0) == 0 && !context_.commandLine.uninstallWord &&
      !OpenReadme()) {
    EndDialog(dialog_, 0);
    return;
  }
  if (script_.ReadInt("Go", "Agree", 0) != 0) {
    script_.Write("Readme", "Done", "1");
    Show(IDC_README, false);
  }

  ApplyOptions();
  if (checkUninstall_) {
    Check(IDC_COPY, true);
    PostClick(IDC_COPY);
  }
  // The posted click reaches the IDC_COPY branch of OnCommand. In installed mode that branch
  // starts the timer, which after 300 ms presses OK and so runs the uninstall without the user.
  if (context_.commandLine.uninstallWord) {
    Check(IDC_COPY, true);
    PostClick(IDC_COPY);
  }
  // EnterInstalledMode has written 0 here, so an installed copy waits for the user even if its
  // package was made to start by itself.
  if (script_.ReadInt("Setup", "Auto", 0) != 0) {
    for (int id : {IDOK, IDCANCEL, IDC_README, IDC_ICON_FRAME, IDC_BROWSE_FOLDER}) Show(id, false);
    // Started once the dialog is on the screen, so its progress is seen.
    SetTimer(dialog_, kAutoStartTimer, kAutoStartMs, nullptr);
  }
  SetFocus(Item(IDOK));
}

// The registry alone decides: with an UninstallString below the root name's key this becomes a
// version-up, and the folder comes from that string rather than from the new script. Without a
// root name or the value, the dialog stays a plain install.
void MainDialog::FindEarlierInstallation() {
  std::string rootName = script_.ReadString("Root", "Name");
  if (rootName.empty()) return;
  auto command = ReadRegistryString(HKEY_LOCAL_MACHINE,
                                    std::string(kUninstallKey) + "\\" + LastComponent(rootName),
                                    "UninstallString");
  if (!command) return;
  versionUp_ = true;
  proposal_ = FolderOfUninstallString(*command);
  earlierScript_ = JoinPath(proposal_, "Setup.ini");
}

// Turns the dialog into its uninstall form. The Copy box gets a new caption and the place of the
// menu row, and from then on it means uninstall wherever setupMode_ is 1.
void MainDialog::EnterInstalledMode() {
  setupMode_ = 1;
  script_.Write("Check", "Copy", "1");
  script_.Write("Check", "Del", "0");
  Show(IDC_BROWSE_FOLDER, false);
  pageId_ = kPageUninstall;
  SetWindowTextUtf8(Item(IDC_STATUS), Text(Msg::Installed, japanese_));
  // All three rectangles are read before anything moves. With box.left at 20 and group.right at
  // 300, the box becomes 280 pixels wide.
  RECT row = ClientRectOf(IDC_MENU), box = ClientRectOf(IDC_COPY), group = ClientRectOf(IDC_PACKAGE_GROUP);
  // Widened to the group's right edge: the caption is longer than "Copy".
  SetWindowPos(Item(IDC_COPY), nullptr, box.left, row.top, group.right - box.left,
               box.bottom - box.top, SWP_NOZORDER);
  SetWindowTextUtf8(Item(IDC_COPY), Text(Msg::Uninstall, japanese_));
  Show(IDC_PACKAGE_GROUP, false);
  // Checked after the options are applied, which set 1009 from [Check] Copy.
  checkUninstall_ = script_.ReadInt("Del", "Auto", 0) == 0 && script_.ReadInt("Del", "Checked", 0) != 0;
  // Both sequences take the folder from this control's text, so it must keep naming the installed
  // folder.
  SendMessageW(Item(IDC_FOLDER), EM_SETREADONLY, TRUE, 0);
  script_.Write("Setup", "Auto", "0");
}

// Collects the option states, lets PlanLayout decide what is visible and checked, then applies the
// plan. The plan counts in rows, which are turned into pixels here.
void MainDialog::ApplyOptions() {
  OptionStates s;
  s.menu = script_.ReadOption("Menu");
  s.desktop = script_.ReadOption("Desktop");
  s.startup = script_.ReadOption("Startup");
  s.ext = script_.ReadOption("Ext");
  s.send = script_.ReadOption("Send");
  s.copy = script_.ReadOption("Copy");
  s.del = script_.ReadOption("Del");
  if (versionUp_) {
    Script earlier(fs_, earlierScript_);
    // Combines this script's state with what the earlier installation recorded under [Check]. Only
    // the five shell options are merged; Copy and Del keep this package's setting.
    auto merge = [&](OptionState& v, const char* key) { v = MergeEarlierOption(v, earlier.ReadInt("Check", key, 0)); };
    merge(s.menu, "Menu");
    merge(s.desktop, "Desktop");
    merge(s.startup, "Startup");
    merge(s.ext, "Ext");
    merge(s.send, "Send");
    std::string named = earlier.ReadString("Menu", "Named");
    // Stored as if the user had chosen it: InstallSequence moves Change into Named, so the
    // version-up keeps the earlier menu folder, and cancelling clears it.
    if (!named.empty()) script_.Write("Menu", "Change", named);
  }
  const bool autoStart = script_.ReadInt("Setup", "Auto", 0) != 0;
  LayoutPlan plan = PlanLayout(s, setupMode_ == 1, autoStart);

  // Measured before the loop, as moving the rows would change the distance. With tops at 60 and 84
  // the pitch is 24, so a row with shiftUp 2 rises by 48 pixels.
  const int pitch = ClientRectOf(IDC_DESKTOP).top - ClientRectOf(IDC_MENU).top;
  for (int i = 0; i < 5; ++i) {
    Show(kOptionRows[i], plan.rows[i].visible);
    Check(kOptionRows[i], plan.rows[i].checked);
    MoveUp(kOptionRows[i], plan.rows[i].shiftUp * pitch);
  }
  Show(IDC_BROWSE_MENU, plan.menuButtonVisible);
  Show(IDC_COPY, plan.copy.visible);
  Check(IDC_COPY, plan.copy.checked);
  Show(IDC_DELETE, plan.del.visible);
  Check(IDC_DELETE, plan.del.checked);
  // Skipped in installed mode, where EnterInstalledMode has already hidden the group and placed
  // the Copy box by itself.
  if (setupMode_ != 1) {
    Show(IDC_PACKAGE_GROUP, plan.groupVisible);
    MoveUp(IDC_DELETE, plan.del.shiftUp * pitch);
    RECT g = ClientRectOf(IDC_PACKAGE_GROUP);
    SetWindowPos(Item(IDC_PACKAGE_GROUP), nullptr, 0, 0, g.right - g.left,
                 g.bottom - g.top - plan.groupShorter * pitch, SWP_NOMOVE | SWP_NOZORDER);
  }
  for (int id : {IDOK, IDCANCEL, IDC_README, IDC_ICON_FRAME}) MoveUp(id, plan.buttonsUp * pitch);
  RECT w;
  // The outer size is needed, since SetWindowPos sets the size of the whole window including its
  // frame. SWP_NOMOVE makes the zero position count for nothing.
  GetWindowRect(dialog_, &w);
  SetWindowPos(dialog_, nullptr, 0, 0, w.right - w.left, w.bottom - w.top - plan.dialogShorter * pitch,
               SWP_NOMOVE | SWP_NOZORDER);
}

void MainDialog::OnCommand(int id) {
  switch (id) {
    case IDC_MENU:
      Show(IDC_BROWSE_MENU, IsChecked(IDC_MENU));
      break;
    case IDC_COPY:
      // Outside a first install this box is the uninstall switch; while it is checked, the options
      // have no effect and are disabled.
      if (setupMode_ != 0) {
        bool uninstall = IsChecked(IDC_COPY);
        for (int row : {IDC_MENU, IDC_DESKTOP, IDC_STARTUP, IDC_EXT, IDC_SENDTO, IDC_BROWSE_MENU})
          EnableWindow(Item(row), !uninstall);
        if (uninstall && context_.commandLine.uninstallWord) SetTimer(dialog_, kAutoStartTimer, kAutoStartMs, nullptr);
      }
      break;
    case IDC_BROWSE_FOLDER:
      BrowseInstallFolder();
      break;
    case IDC_README:
      if (!running_ && !OpenReadme()) EndDialog(dialog_, 0);
      break;
    case IDC_BROWSE_MENU:
      BrowseMenuFolder();
      break;
    case IDCANCEL:
      if (running_) break;
      // The script outlives this run, so a leftover choice would be applied by the next install.
      script_.Write("Menu", "Change", "");
      EndDialog(dialog_, 0);
      break;
    case IDOK: {
      if (running_) break;
      // In installed mode with the box cleared, OK runs InstallSequence again. It skips the
      // copying because files are already recorded, and only makes or removes the options.
      const bool uninstall = setupMode_ == 1 && IsChecked(IDC_COPY);
      std::optional<std::string> problem;
      if (!uninstall) problem = InstallFolderProblem(WindowText(Item(IDC_FOLDER)));
      if (problem) {
        MessageBoxW(dialog_, Wide(*problem).c_str(), Wide(WindowText(dialog_)).c_str(), MB_OK | MB_ICONWARNING);
        // Started by itself there is no button to try again with.
        if (script_.ReadInt("Setup", "Auto", 0) != 0)
          EndDialog(dialog_, 0);
        else
          SetFocus(Item(IDC_FOLDER));
        break;
      }
      running_ = true;
      for (int hide : {IDOK, IDCANCEL, IDC_README, IDC_BROWSE_MENU, IDC_BROWSE_FOLDER}) Show(hide, false);
      if (uninstall)
        UninstallSequence();
      else
        InstallSequence();
      // Also reached after a stopped copy, since InstallSequence simply returns. RunMainDialog
      // ignores the 1 given to EndDialog and goes by setupMode_ instead.
      script_.Flush();
      EndDialog(dialog_, 1);
      break;
    }
  }
}

// Why the folder cannot be installed to, or nullopt.
std::optional<std::string> MainDialog::InstallFolderProblem(const std::string& folder) {
  // Without a name of its own an installation has no uninstall entry, and
  // the proposal is the drive itself.
  return InstallFolderRefusal(folder, setupMode_ != 0 || !script_.ReadString("Root", "Name").empty(),
                              SystemFolders(sys_, desktop_), japanese_);
}

// False when the agreement was declined.
bool MainDialog::OpenReadme() {
  // With nothing to show there is nothing to decline, so this counts as accepted.
  if (!ReadmeAvailable(fs_, sys_, script_, pageId_)) return true;
  if (smallIcon_) SendMessageW(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(smallIcon_));
  int result = RunReadmeWindow(dialog_, script_, pageId_);
  if (largeIcon_) SendMessageW(dialog_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
  return result != 0;
}

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
  // The selection can be set only once the browser reports that it is ready. TRUE says that data
  // is a path string and not an item list.
  if (message == BFFM_INITIALIZED && data)
    SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

// Returns an empty string when the user cancels or the chosen item has no file system path;
// callers then keep what they had. A null root starts the tree at the desktop.
std::string BrowseForFolder(HWND owner, const std::string& title, const std::string& start,
                            LPITEMIDLIST root) {
  // Both strings stay in locals because info holds only pointers into them, and they must live
  // until the browser returns.
  std::wstring wideTitle = Wide(title), wideStart = Wide(start);
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.pidlRoot = root;
  info.lpszTitle = wideTitle.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(wideStart.c_str());
  LPITEMIDLIST chosen = SHBrowseForFolderW(&info);
  if (!chosen) return {};
  wchar_t path[MAX_PATH] = {};
  bool ok = SHGetPathFromIDListW(chosen, path);
  // The shell hands ownership of the item list to the caller, so it is freed whether or not a path
  // came out of it.
  CoTaskMemFree(chosen);
  return ok ? Utf8(path) : std::string();
}

void MainDialog::BrowseInstallFolder() {
  std::string chosen = BrowseForFolder(dialog_, Text(Msg::InstallToTitle, japanese_),
                                       WindowText(Item(IDC_FOLDER)), nullptr);
  if (chosen.empty()) return;
  std::string folder = AppendNameUnlessPresent(chosen, script_.ReadString("Root", "Name"));
  SetWindowTextUtf8(Item(IDC_FOLDER), folder);
  SetRootNameVariable(folder);
}

// Only records the choice under Change; the folder takes effect when InstallSequence runs.
// Browsing starts at the group recorded in the target folder's script, or else at this script's
// own.
void MainDialog::BrowseMenuFolder() {
  std::string name = script_.ReadString("Menu", "Name");
  if (name.empty()) return;
  Script installed(fs_, JoinPath(WindowText(Item(IDC_FOLDER)), "Setup.ini"));
  std::string start = installed.ReadString("Menu", "Named");
  if (start.empty()) start = script_.ReadString("Menu", "Named");
  LPITEMIDLIST programs = nullptr;
  SHGetSpecialFolderLocation(dialog_, CSIDL_PROGRAMS, &programs);
  std::string chosen = BrowseForFolder(dialog_, MenuBrowserTitle(name, japanese_), start, programs);
  if (programs) CoTaskMemFree(programs);
  if (chosen.empty()) return;
  script_.Write("Menu", "Change", AppendNameUnlessPresent(chosen, name));
}

// Clears away what an earlier installation must not leave, copies the files if none are recorded
// yet, then makes shortcuts, the uninstall entry and registry lines. Programs and "Make" actions
// run last, when everything they may use is in place.
void MainDialog::InstallSequence() {
  const Script earlier(fs_, JoinPath(WindowText(Item(IDC_FOLDER)), "Setup.ini"));
  if (script_.ReadInt("Setup", "NoUninstall", 0) == 0 && script_.ReadInt("Check", "Menu", 0) == 0) {
    ShellContext shell{script_, fs_, sys_, desktop_, registry_};
    RemoveEarlierMenu(shell, earlier);
  }
  // A version-up that renames the menu group takes the earlier group away
  // whole; the new one is made below.
  if (script_.ReadInt("Setup", "NoUninstall", 0) == 0 && earlier.ReadInt("CopiedFile", "Count", 0) != 0) {
    ShellContext shell{script_, fs_, sys_, desktop_, registry_};
    RemoveRenamedMenu(shell, earlier);
  }
  // What an earlier installation made in the registry is this product's
  // too: a version-up may take it back when an option is now left out.
  if (script_.ReadInt("CopiedFile", "Count", 0) == 0 && earlier.ReadInt("CopiedFile", "Count", 0) != 0)
    MergeLogList(earlier, script_, "MadeRegistry");
  // A menu folder chosen with "..." replaces the recorded one; an empty
  // choice keeps what the script's author wrote.
  std::string change = script_.ReadString("Menu", "Change");
  if (!change.empty()) script_.Write("Menu", "Named", change);
  // Cleared once used, so a later run does not take it for a new choice.
  script_.Write("Menu", "Change", "");
  for (int id : kInstallControls) EnableWindow(Item(id), FALSE);

  bool copiedAtRestart = false;
  if (script_.ReadInt("CopiedFile", "Count", 0) == 0) {
    SetStatus(Msg::StatusCopying);
    WinCopyUi ui(dialog_, context_.background, japanese_);
    CopyFileEngine engine(script_, fs_, sys_, ui);
    CopyResult result = engine.Run(WindowText(Item(IDC_FOLDER)), CurrentFolder(), IsChecked(IDC_COPY),
                                   IsChecked(IDC_DELETE));
    // Leaves before shortcuts, the uninstall entry or registry lines are made, so a stopped copy
    // is not registered as installed.
    if (result == CopyResult::Stopped) {
      MessageBoxW(dialog_, Wide(Text(Msg::CopyAborted, japanese_)).c_str(),
                  Wide(Text(Msg::CopyCaption, japanese_)).c_str(), MB_OK | MB_ICONERROR);
      return;
    }
    copiedAtRestart = engine.CopiedAtRestart();
  }
  HideAndPause(IDC_FOLDER);
  SetStatus(Msg::StatusSystemSetup);
  // In place before the shortcuts are made: a shortcut to it must find it.
  PlaceInstaller(script_, fs_, context_.programPath);

  ShellContext shell{script_, fs_, sys_, desktop_, registry_};
  SetUpShell(shell);
  WriteUninstallEntry();
  MakeRegistryLines(registry_, fs_, sys_, script_);

  // copiedAtRestart is false when the copying was skipped. If FinishCopy names a reboot instance,
  // that program is started with the word "reboot" as its command line.
  FinishResult finish = FinishCopy(script_, fs_, context_.programPath, copiedAtRestart);
  if (finish.rebootInstance) StartSecondProcess(*finish.rebootInstance, "reboot", SW_SHOWNORMAL);

  Show(IDC_COPY, false);
  Show(IDC_DELETE, false);
  HideAndPause(IDC_PACKAGE_GROUP);
  StartLastGo(shell);
  RunActions(desktop_, sys_, script_, "Make");
  SetStatus(Msg::StatusCompleted);
  // The dialog closes as soon as this returns; the second keeps the final status readable.
  Sleep(1000);
}

// Undoes the shell and registry parts before the files, and runs the "Erase" actions first, while
// the installed files they may need still exist. Registry entries that could not be removed are
// gathered in keptKeys and shown with the leftover files.
void MainDialog::UninstallSequence() {
  SetStatus(Msg::StatusUnsetup);
  RunActions(desktop_, sys_, script_, "Erase");
  ShellContext shell{script_, fs_, sys_, desktop_, registry_};
  RemoveEarlierMenu(shell, Script(fs_, JoinPath(WindowText(Item(IDC_FOLDER)), "Setup.ini")));
  // The earlier-menu removal leaves sub-folders for a version-up to reuse;
  // an uninstall takes them and the group too.
  RemoveMenuEntries(shell);
  HideAndPause(IDC_MENU);
  RemoveFolderShortcut(shell, "Desktop");
  HideAndPause(IDC_DESKTOP);
  RemoveFolderShortcut(shell, "Startup");
  Show(IDC_STARTUP, false);
  RemoveAssociations(shell);
  std::vector<std::string> keptKeys = RemoveProductKeys(registry_, script_);
  HideAndPause(IDC_EXT);
  RemoveSendTo(shell);
  HideAndPause(IDC_SENDTO);
  for (std::string& line : EraseRegistryLines(registry_, script_)) keptKeys.push_back(std::move(line));

  SetStatus(Msg::StatusDeleting);
  // The scope is built before anything is deleted and is used again by FindLeftovers, so both
  // steps judge paths by the same limits.
  UninstallContext files{script_, fs_, sys_, desktop_, context_.programPath};
  RemovalScope scope(files);
  DeleteInstalledFiles(files, scope);
  HideAndPause(IDC_FOLDER);

  const bool reboot = script_.ReadInt("Del", "Reboot", 0) != 0;
  Leftovers left = FindLeftovers(files, scope);
  // Added to outside rather than removable, so a refused registry key alone does not lead to a
  // restart.
  left.outside.insert(left.outside.end(), keptKeys.begin(), keptKeys.end());
  // What lies outside the installation is listed but never scheduled; a
  // refused registry erasure is always listed.
  pendingAtRestart_ = reboot && !left.removable.empty();
  // Two leftover files with ShowError and Reboot both 0 and no kept keys give no message. With
  // Reboot 1 they are scheduled if removable, and listed either way. A kept key brings up the
  // message whatever the settings.
  if ((left.Length() != 0 && (script_.ReadInt("Del", "ShowError", 0) != 0 || reboot)) || !keptKeys.empty()) {
    if (pendingAtRestart_) {
      // The program and its script are scheduled as well, because in this case RunMainDialog
      // starts no second process to remove them.
      ScheduleAtRestart(fs_, sys_, context_.programPath, std::nullopt);
      ScheduleAtRestart(fs_, sys_, context_.scriptPath, std::nullopt);
      for (const std::string& path : left.removable) ScheduleAtRestart(fs_, sys_, path, std::nullopt);
    }
    MessageBoxW(dialog_, Wide(LeftoverMessage(left, pendingAtRestart_, japanese_)).c_str(),
                Wide(Text(Msg::DeleteCaption, japanese_)).c_str(), MB_OK | MB_ICONWARNING);
    if (context_.background) InvalidateRect(context_.background, nullptr, TRUE);
  }
  script_.Flush();
  SetStatus(Msg::StatusUninstalled);
  Sleep(1000);
  // Set as the last step, as it tells RunMainDialog to finish the removal.
  setupMode_ = 2;
}

// Each option is made when its box is checked and removed otherwise, so a
// version-up takes back what the user now leaves out.
void MainDialog::SetUpShell(ShellContext& shell) {
  if (IsChecked(IDC_MENU))
    MakeMenuEntries(shell);
  else
    RemoveMenuEntries(shell);
  HideAndPause(IDC_MENU);
  for (auto [id, section] : {std::pair{IDC_DESKTOP, "Desktop"}, std::pair{IDC_STARTUP, "Startup"}}) {
    if (IsChecked(id))
      MakeFolderShortcut(shell, section);
    else
      RemoveFolderShortcut(shell, section);
    HideAndPause(id);
  }
  if (IsChecked(IDC_EXT))
    MakeAssociations(shell);
  else
    RemoveAssociations(shell);
  HideAndPause(IDC_EXT);
  if (IsChecked(IDC_SENDTO))
    MakeSendTo(shell);
  else
    RemoveSendTo(shell);
  HideAndPause(IDC_SENDTO);
}

void MainDialog::WriteUninstallEntry() {
  std::string rootName = script_.ReadString("Root", "Name");
  // An empty name would lead to the Uninstall key shared by all programs instead of one of its
  // own.
  if (script_.ReadInt("Setup", "NoUninstall", 0) != 0 || rootName.empty()) return;
  HKEY key;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, Wide(std::string(kUninstallKey) + "\\" + rootName).c_str(), 0,
                      nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  auto set = [key](const wchar_t* name, const std::string& value) {
    std::wstring w = Wide(value);
    // The size is in bytes and includes the ending zero: for "Tool" it is (4 + 1) * 2 = 10.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(w.c_str()),
                   static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t)));
  };
  std::string name = script_.ReadString("Setup", "Name");
  if (!name.empty()) set(L"DisplayName", name);
  std::string named = script_.ReadString("Root", "Named");
  // FindEarlierInstallation later derives the installed folder from this string, so a change in
  // its form must suit FolderOfUninstallString too.
  if (!named.empty())
    set(L"UninstallString", MakeUninstallString(named, script_.ReadInt("Del", "Auto", 0) != 0));
  RegFlushKey(key);
  RegCloseKey(key);
}

}  // namespace

int RunMainDialog(const StartContext& context) {
  auto dialog = std::make_unique<MainDialog>(context);
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAIN), context.background,
                  MainDialog::Proc, reinterpret_cast<LPARAM>(dialog.get()));
  // Both results are copied out before the reset destroys the object that holds them.
  const int mode = dialog->setupMode();
  const bool pending = dialog->pendingAtRestart();
  // The dialog's file system keeps the script open; it is closed first.
  dialog.reset();
  if (mode == 2) {
    WinFileSystem fs;
    WinSystem sys;
    if (pending) {
      // The closed dialog has posted the quit message, which would end the
      // question's box at once; it is posted again afterwards.
      MSG quit;
      const bool quitting = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
      AskRestart(Msg::RestartAfterDelete, Script(fs, context.scriptPath).ReadString("Setup", "Name"),
                 sys.Japanese());
      if (quitting) PostQuitMessage(static_cast<int>(quit.wParam));
    } else {
      // The made folders above the installer's own go after it, through the
      // second process; it reads them from its environment.
      std::string parents;
      // Each folder is followed by a bar, the last one too, so two folders X and Y give "X|Y|".
      for (const std::string& folder : MadeFoldersAbove(Script(fs, context.scriptPath), context.programPath))
        parents += folder + "|";
      SetEnvironmentVariableW(kParentsVariable, Wide(parents).c_str());
      // Only now, since MadeFoldersAbove has just read the folders from this script.
      WinDesktop().RecycleFile(context.scriptPath);
      // Comes after the variable is set, because a new process gets its copy of the environment
      // when it starts.
      StartSecondProcess(context.programPath, "remove", SW_SHOWNORMAL);
    }
  }
  return mode;
}

}  // namespace setup::win
