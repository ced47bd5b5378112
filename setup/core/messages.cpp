/*
 * Holds the wording of the messages as Japanese and English pairs and hands out the one asked for.
 * Text goes through Lookup, a switch over Msg, while the dialog captions are constant tables in
 * English only, keyed by control id. Nothing here keeps state or asks the system for its language:
 * the caller passes the choice with each call.
 */
#include "core/messages.h"

#include "core/resource_ids.h"

namespace setup {

namespace {

// Points at string literals, which live as long as the program, so a Pair can be returned by value
// without owning anything.
struct Pair {
  const char* japanese;
  const char* english;
};

// The switch has no default, so a compiler that checks enum switches can report a Msg added
// without its texts.
Pair Lookup(Msg msg) {
  switch (msg) {
    case Msg::DefaultTitle: return {"Install", "Install"};
    case Msg::InstallerPackage: return {"インストーラー", "Installer"};
    // The ampersand marks the access key. The Japanese text puts the letter in parentheses, since
    // no letter of its own words could serve.
    case Msg::FolderToVersionUp: return {"(&F)バージョンアップ先", "&Folder to version up"};
    case Msg::Installed: return {"インストール済です．", "Installed"};
    case Msg::Uninstall: return {"アンインストール", "Uninstall"};
    // Spelled with half-width katakana, like the title in MenuBrowserTitle; a search for the
    // full-width spelling misses both.
    case Msg::InstallToTitle: return {"ｲﾝｽﾄｰﾙ先の指定", "Install to..."};
    case Msg::StatusCopying: return {"ファイルをコピーしています．", "Copying files..."};
    case Msg::StatusSystemSetup: return {"システムの設定をしています．", "System setup..."};
    case Msg::StatusCompleted: return {"終了しました．", "Completed."};
    case Msg::CopyAborted:
      return {"指示により中断しました\r\n\r\nインストールは行いません",
              "Aborted by user.\r\n\r\nStop install too."};
    case Msg::CopyCaption: return {"ファイルコピー", "Copy files"};
    // Head and tail enclose text the caller puts between them: the head ends with a blank line and
    // the tail starts with a line break, so that text stands on lines of its own.
    case Msg::OverwriteHead:
      return {"以下のファイルは新しいものが存在します．\r\n\r\n", "New file exist...\r\n\r\n"};
    case Msg::OverwriteTail: return {"\r\n上書きしますか？", "\r\nOverwrite?"};
    case Msg::OutOfMemory: return {"メモリを確保できませんでした", "Could not keep memory."};
    case Msg::FailureListTitle:
      return {"以下のファイルはコピーできませんでした", "Could not copy these..."};
    case Msg::FailureListContinue: return {"継続(&C)", "&Continue"};
    case Msg::ReadmeAgree: return {"(&A) 同意します", "I &agree."};
    case Msg::ReadmeDecline: return {"(&C) 中止", "&Cancel"};
    case Msg::ReadmeEnd: return {"説明終了(&E)", "&End readme"};
    case Msg::RestartAfterCopy:
      return {"いくつかのファイルは\n再起動後に有効になります\n\n今すぐ再起動しますか？",
              "Some files will be enabled\nafter reboot.\n\nReboot now?"};
    case Msg::RestartAfterDelete:
      return {"いくつかのファイルは\n再起動後に削除されます\n\n今すぐ再起動しますか？",
              "Some files will delete\nafter reboot.\n\nReboot now?"};
    case Msg::ProgramChanged:
      return {"このセットアッププログラムのファイルは変更されているか壊れています．",
              "This setup program file has been changed or is damaged."};
    case Msg::MenuNotMade: return {"メニューを作成できませんでした", "Could not make menu."};
    case Msg::ExecuteFailed: return {"実行を失敗しました", "Could not execute."};
    // The texts named Head end in a blank line, so a list can be appended directly.
    case Msg::LoadFailuresHead:
      return {"ライブラリをロードできませんでした\n\n", "Could not load library.\n\n"};
    case Msg::MissingLibrariesHead: return {"ライブラリがありません\n\n", "Here is not library.\n\n"};
    case Msg::ScriptMissing:
      return {"インストールの指示ファイルがないか空です．\r\n\r\n", "There is no setup script, or it is empty.\r\n\r\n"};
    case Msg::ScriptUndecodable:
      return {"インストールの指示ファイルを読めません（文字コードが正しくありません）．\r\n\r\n",
              "The setup script cannot be read: its text is not valid in the encoding it is marked with.\r\n\r\n"};
    case Msg::FolderNotAbsolute:
      return {"インストール先には，ドライブから始まるフォルダを指定してください．",
              "Please give the full path of the folder to install to, starting with its drive."};
    case Msg::UnknownVariable:
      return {"パスの先頭の変数が分かりません．\r\n", "Unknown variable at the start of the path.\r\n"};
    case Msg::PathOutside:
      return {"パスがパッケージまたは指定のフォルダの外を指しています．\r\n",
              "The path leads outside the package or the folder it names.\r\n"};
    case Msg::NoInstallRoot:
      return {"インストールの指示ファイルにインストール先（[Root] Name）がありません．\r\n\r\nインストールは行いません",
              "The setup script names no folder to install to ([Root] Name).\r\n\r\nNothing is installed."};
    // InstallFolderRefusal appends the refused folder straight to this text, which therefore has
    // to end with its line breaks.
    case Msg::FolderProtected:
      return {"ドライブやシステムのフォルダにはインストールできません．\r\n\r\n",
              "Cannot install into a drive or a system folder.\r\n\r\n"};
    case Msg::ReadmeMissing:
      return {"使用許諾のファイルがありません．インストールは行いません．\r\n\r\n",
              "The agreement file is missing. Nothing is installed.\r\n\r\n"};
    case Msg::StatusUnsetup: return {"システムの設定を削除しています．", "Unsetup system..."};
    case Msg::StatusDeleting: return {"ファイルを削除しています．", "Deleting files..."};
    case Msg::StatusUninstalled: return {"アンインストールは終了しました", "Uninstall completed."};
    case Msg::LeftAfterRestartHead:
      return {"次のものは再起動後に削除されます．\n\n", "These will delete after reboot.\n\n"};
    case Msg::NotDeletedHead:
      return {"次のものは削除されませんでした．\n\n", "Could not delete these...\n\n"};
    case Msg::DeleteCaption: return {"ファイル・フォルダの削除", "Delete files and folders"};
    case Msg::MissingEntriesHead:
      return {"エントリポイントを見つけられませんでした\n\n", "Could not find entry.\n\n"};
  }
  // Reached only by a value outside the enum; both texts are then empty, never null, so Text can
  // still build a string.
  return {"", ""};
}

// The access keys F, M, C, S, A, T, P and D are all different. A new caption needs a free letter,
// or the key no longer leads to a single control. The ids 1 and 2 are the standard Windows OK and
// Cancel buttons.
constexpr ControlText kMainEnglish[] = {
    {IDC_STATUS, "&Folder to install..."},
    {IDC_MENU, "&Menu"},
    {IDC_DESKTOP, "Short&Cut"},
    {IDC_STARTUP, "&Startup"},
    {IDC_EXT, "&Associate ext."},
    {IDC_SENDTO, "Send &To"},
    {IDC_COPY, "Co&py"},
    {IDC_DELETE, "&Delete after..."},
    {1, "OK"},
    {2, "Cancel"},
    {IDC_README, "Readme"},
};

// Two captions read "this"; only their ids tell them apart, so the table cannot be searched by
// text.
constexpr ControlText kFailureEnglish[] = {
    {IDC_FAIL_RETRY, "Retry"},
    {IDC_FAIL_REBOOT_GROUP, "Reboot copy"},
    {IDC_FAIL_REBOOT_THIS, "this"},
    {IDC_FAIL_REBOOT_ALL, "after all"},
    {IDC_FAIL_GIVEUP_GROUP, "Give up"},
    {IDC_FAIL_GIVEUP_THIS, "this"},
    {IDC_FAIL_STOP, "Stop install"},
};

}  // namespace

std::string Text(Msg msg, bool japanese) {
  Pair p = Lookup(msg);
  return japanese ? p.japanese : p.english;
}

std::string MenuBrowserTitle(std::string_view menuName, bool japanese) {
  // A string_view cannot be joined to a literal with +, so the name becomes a string first. For
  // Tools the English title is: Where "Tools" is ?
  std::string name(menuName);
  return japanese ? "ﾒﾆｭｰ \"" + name + "\" の作成位置" : "Where \"" + name + "\" is ?";
}

// The spans view constant tables with static storage, so callers may keep them.
std::span<const ControlText> MainDialogEnglish() { return kMainEnglish; }
std::span<const ControlText> CopyFailureEnglish() { return kFailureEnglish; }

}  // namespace setup
