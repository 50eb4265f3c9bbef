#pragma once
// The questions and signals the playlist manager puts to the operator.
// QtPlaylistDialogs opens the real dialogs; tests answer through a fake.

#include <QString>

class PlaylistDialogs {
 public:
  virtual ~PlaylistDialogs() = default;

  // The open dialog for a playlist file, starting in folder; "" when cancelled.
  virtual QString ChoosePlaylistFile(const QString& folder) = 0;
  // The name box for saving; "" when cancelled.
  virtual QString AskPlaylistName(const QString& caption, const QString& prompt) = 0;
  // The folder dialog of "Copy to device", starting in folder; "" when cancelled.
  virtual QString ChooseDeviceFolder(const QString& folder) = 0;
  virtual void Beep() = 0;
  // A modal message box: flags as ShowMessageDialog takes them.
  virtual void Message(const QString& text, const QString& caption, int flags) = 0;
};
