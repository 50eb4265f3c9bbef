/*
 * One object implements both interfaces, so calls made through either land in a single list and a
 * test can check their order across the two. Overrides that act append a short label, while the
 * song look-ups find nothing and leave no trace in the list.
 */
#pragma once
// The window's lists as the library's partners reach them, for tests: records
// the screen work it is asked for, in order.

#include <QStringList>

#include "library/LibraryViews.h"
#include "library/LibraryWindow.h"

struct RecordingLibraryViews : LibraryViews, LibraryWindow {
  QStringList calls;
  // PlayCounts dereferences this pointer, so a test whose code asks for the index must set it
  // first. The index stays the test's own.
  PlayCountIndex* counts = nullptr;

  void StopCoverReader() override { calls << QStringLiteral("stop covers"); }
  void BeginBrowserUpdate() override { calls << QStringLiteral("begin"); }
  void EndBrowserUpdate() override { calls << QStringLiteral("end"); }
  void ClearSongList() override { calls << QStringLiteral("clear songs"); }
  void SelectSong(const TSongPtr&) override { calls << QStringLiteral("select"); }
  QList<TSongPtr> FindSongsMatching(const QString&) override { return {}; }
  std::optional<QList<TSongPtr>> RandomAlbum(bool) override { return std::nullopt; }
  TSongPtr RandomSong(bool) override { return nullptr; }
  TSongPtr RandomMovie(bool) override { return nullptr; }
  PlayCountIndex& PlayCounts() override { return *counts; }
  void ShowPreviewButtons(bool) override { calls << QStringLiteral("preview"); }
  void RepaintLists() override { calls << QStringLiteral("repaint"); }
  void ShowQueueHint(const QString& title, const QString&, const QString&, qint64) override {
    calls << QStringLiteral("hint ") + title;
  }
  TBalloonHint* HintBalloon() const override { return nullptr; }
  TPlaylistManagerForm* PlaylistManager() override { return nullptr; }
  // Reports a running tick, so a caller that hands the answer to RestoreTick records "restart
  // tick".
  bool StopTick() override {
    calls << QStringLiteral("stop tick");
    return true;
  }
  void RestoreTick(bool wasRunning) override {
    calls << (wasRunning ? QStringLiteral("restart tick") : QStringLiteral("tick stays"));
  }
};
