#pragma once
// The playlist manager's questions as real Qt dialogs over its window.

#include "library/PlaylistDialogs.h"

class QWidget;

class QtPlaylistDialogs : public PlaylistDialogs {
 public:
  explicit QtPlaylistDialogs(QWidget* owner) : owner_(owner) {}

  QString ChoosePlaylistFile(const QString& folder) override;
  QString AskPlaylistName(const QString& caption, const QString& prompt) override;
  QString ChooseDeviceFolder(const QString& folder) override;
  void Beep() override;
  void Message(const QString& text, const QString& caption, int flags) override;

 private:
  QWidget* owner_;
};
