#pragma once
// The playlist manager: playlist files, the library view and the queue editor.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TPlaylistManagerForm : public QWidget {
  Q_OBJECT
 public:
  explicit TPlaylistManagerForm(QWidget* owner = nullptr);
  ~TPlaylistManagerForm() override;
  // The library fill of the manager's view; it runs no thread yet.
  bool IsPlaylistThreadRunning() const { return false; }
  void StopAndWaitForPlaylistThread() {}
  void RefreshLibrary() {}
};
