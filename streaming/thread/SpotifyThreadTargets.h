#pragma once
// What the streaming thread changes on the GUI side when a login ends, a
// request is refused or a cover arrives. The main window implements it; tests
// give the thread a recorder. Every member runs on the GUI thread.

#include <QString>
#include <vector>

#include "core/TSong.h"

class SpotifyThreadTargets {
 public:
  virtual ~SpotifyThreadTargets() = default;

  // The song search window's streaming buttons.
  virtual void SetSearchStreamingButtonsVisible(bool visible) = 0;
  // The settings dialog's login progress bar goes; with switchOff its
  // streaming switch turns off too (without asking for a logout).
  virtual void EndLoginProgress(bool switchOff) = 0;
  // The own playlist's songs are filed under the library's "Spotify" row.
  virtual void AddSpotifyLibrary(const std::vector<TSongPtr>& songs) = 0;
  virtual void RemoveSpotifyLibrary() = 0;
  // The queue's hint bubble: title and text already translated, picture ("0" none), time in ms.
  virtual void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) = 0;
  // The picture of this streamed song can now be had: the cover cache forgets
  // what it showed for it and the lists paint again.
  virtual void StreamedCoverArrived(const QString& fileName) = 0;
};
