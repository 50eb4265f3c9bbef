// The window's keys: the shortcut texts read from the settings (with the credit keys' defaults
// stored) and the shortcuts shown on the actions and the lists.

#include <QAction>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TPropertyStorage.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormConstants.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "platform/keys/KeyText.h"
#include "ui_TMainForm.h"

void MainFormAssembly::ReadShortcuts() {
  window_->shortcutTexts.Read();
  // Read so that the defaults are stored; the credit keys read them again on every press, and the
  // player gave the queue the kept "LastCredit" as it was made.
  const std::pair<const char*, const char*> creditKeys[] = {{"Credit1ShortCut", "F1"},
                                                            {"Credit2ShortCut", "F2"},
                                                            {"Credit3ShortCut", "F3"},
                                                            {"CreditToggleModeShortCut", "F11"},
                                                            {"CreditResetShortCut", "F12"}};
  for (const auto& [key, defaultText] : creditKeys)
    TPropertyStorage::ReadString(kCreditModeSection, QString::fromLatin1(key),
                                 QString::fromLatin1(defaultText));
  TPropertyStorage::ReadInteger(kCreditModeSection, QStringLiteral("Credit1Credit"), 1);
  TPropertyStorage::ReadInteger(kCreditModeSection, QStringLiteral("Credit2Credit"), 2);
  TPropertyStorage::ReadInteger(kCreditModeSection, QStringLiteral("Credit3Credit"), 3);
}

void MainFormAssembly::ApplyActionShortcuts() {
  const std::pair<QAction*, const char*> bindings[] = {
      {ui_->ClearAction, "ClearPlaylist"},
      {ui_->ClearStopAction, "ResetPlaylist"},
      {ui_->NextAction, "PlayNext"},
      {ui_->ModifyQueueAction, "ModifyQueue"},
      {ui_->SearchAction, "FindSong"},
      {ui_->SettingsAction, "Settings"},
      {ui_->HelpAction, "Help1"},
      {ui_->ExitAction, "Exit"},
      {ui_->SelectAll, "SelectAllAlbum"},
      {ui_->DeSelectAll, "DeSelectAllAlbum"},
      {ui_->PlayNowAction, "PlayNow"},
      {ui_->PlayPrevSongAction, "PlayPreviousSong"},
      {ui_->RadioAction, "RadioQuivBoxToggle"},
  };
  for (const auto& [action, key] : bindings) {
    action->setShortcut(KeyText::KeySequenceOf(window_->shortcutTexts.Text(QString::fromLatin1(key))));
    // The key handler dispatches every key; an action's shortcut is only shown,
    // so a key never runs its command twice.
    action->setShortcutContext(Qt::WidgetShortcut);
  }
  TQuivLibraryControl* browser = ui_->QuivLibraryControl;
  browser->ShortCutUp = window_->shortcutTexts.Text(QStringLiteral("Up"));
  browser->ShortCutDown = window_->shortcutTexts.Text(QStringLiteral("Down"));
  browser->ShortCutPageUp = window_->shortcutTexts.Text(QStringLiteral("PageUp"));
  browser->ShortCutPageDown = window_->shortcutTexts.Text(QStringLiteral("PageDown"));
  browser->ShortCutNextLibrary = window_->shortcutTexts.Text(QStringLiteral("NextLibrary"));
  browser->ShortCutPrevLibrary = window_->shortcutTexts.Text(QStringLiteral("PrevLibrary"));
  browser->ShortCutSelect = window_->shortcutTexts.Text(QStringLiteral("Select"));
  ui_->QuivSongControl->ShortCutSelect = browser->ShortCutSelect;
}
