#pragma once
// The player as the streaming thread sees it: the song search window's
// buttons, the settings dialog's login bar and switch, the library's "Spotify"
// row, the queue's hint and the covers of streamed songs. Registered with the
// factory while the window lives.

#include "streaming/thread/SpotifyThreadTargets.h"

class MainLibrary;
class TMyQueue;
class TQuivLibraryControl;
class TQuivSongControl;
class TSettingsForm;
class WindowMessages;

class MainFormSpotifyTargets : public SpotifyThreadTargets {
 public:
  // All outlive this; the three lists are repainted when a streamed cover arrives.
  MainFormSpotifyTargets(WindowMessages& messages, MainLibrary& library, TSettingsForm& settings,
                         TMyQueue& queue, TQuivLibraryControl& browser, TQuivSongControl& songs);
  ~MainFormSpotifyTargets() override;
  MainFormSpotifyTargets(const MainFormSpotifyTargets&) = delete;
  MainFormSpotifyTargets& operator=(const MainFormSpotifyTargets&) = delete;

  void SetSearchStreamingButtonsVisible(bool visible) override;
  void EndLoginProgress(bool switchOff) override;
  void AddSpotifyLibrary(const std::vector<TSongPtr>& songs) override;
  void RemoveSpotifyLibrary() override;
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override;
  void StreamedCoverArrived(const QString& fileName) override;

 private:
  WindowMessages& messages_;
  MainLibrary& library_;
  TSettingsForm& settings_;
  TMyQueue& queue_;
  TQuivLibraryControl& browser_;
  TQuivSongControl& songs_;
};
