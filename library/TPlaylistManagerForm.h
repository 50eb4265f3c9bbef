#pragma once
// The playlist manager: playlist files, the library view and the queue editor.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>
#include <atomic>

#include "controls/LibraryFillProbe.h"

class TPlaylistManagerForm : public QWidget, public LibraryFillProbe {
  Q_OBJECT
 public:
  explicit TPlaylistManagerForm(QWidget* owner = nullptr);
  ~TPlaylistManagerForm() override;

  // Asked by the cover thread, so both halves are kept in atomics. The library
  // view's fill thread is not built yet: until then no fill runs.
  bool IsLibraryFillShowing() const override { return shown_ && libraryFillRunning_; }

  // The library fill of the manager's view; it runs no thread yet.
  bool IsPlaylistThreadRunning() const { return false; }
  void StopAndWaitForPlaylistThread() {}
  void RefreshLibrary() {}

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  std::atomic<bool> shown_{false};
  std::atomic<bool> libraryFillRunning_{false};
};
