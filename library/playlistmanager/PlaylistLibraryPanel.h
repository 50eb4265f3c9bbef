#pragma once
// The lower half of the playlist manager: every library song in a sortable
// table, or the result of a text search, from which the operator adds songs
// to the playlist, pre-listens, rates and moves them to another root. The
// table is filled on a worker thread from a copy of the library's song list
// and refilled only when the library has changed since.

#include <QWidget>
#include <memory>

#include "core/TSong.h"

class PlaylistDialogs;
class PlaylistLibraryHost;
class PlaylistLibraryPartner;

class PlaylistLibraryPanel : public QWidget {
  Q_OBJECT
 public:
  // host outlives the panel.
  explicit PlaylistLibraryPanel(PlaylistLibraryHost& host, QWidget* parent = nullptr);
  // A running fill is stopped and waited for.
  ~PlaylistLibraryPanel() override;

  // The running player; it must outlive its use here.
  void SetPartner(PlaylistLibraryPartner& partner);
  // The player is going: back to no library.
  void DetachPartner();
  // The beep and the message boxes; they must outlive their use here.
  void SetDialogs(PlaylistDialogs& dialogs);

  // Refills the library view when the library changed since the last fill.
  void RefreshLibrary();
  // The library changed: the next RefreshLibrary refills.
  void MarkRefreshNeeded();
  bool IsRefreshNeeded() const;
  // A fill runs; asked from any thread (the cover thread yields to a shown fill).
  bool IsPlaylistThreadRunning() const;
  // Stops a running fill and waits until it has ended.
  void StopAndWaitForPlaylistThread();
  // The window shows: the progress text and the pre-listen buttons by the preview switch.
  void PrepareShow();
  // Ends a pre-listen (the window closes).
  void StopPreview();
};
