#pragma once
// The player as the streaming thread sees it: the song search window's
// buttons, the settings dialog's login bar and switch, the library's "Spotify"
// row, the queue's hint and the covers of streamed songs. Registered with the
// factory while it lives.

#include "streaming/thread/SpotifyThreadTargets.h"

class LibraryViews;
class LibraryWindow;
class MainLibrary;
class TQuivFactory;
class TSettingsForm;

class JukeboxSpotifyTargets : public SpotifyThreadTargets {
 public:
  // All outlive this; the lists are repainted when a streamed cover arrives.
  JukeboxSpotifyTargets(LibraryViews& views, LibraryWindow& window, MainLibrary& library,
                        TSettingsForm& settings, TQuivFactory& factory);
  ~JukeboxSpotifyTargets() override;
  JukeboxSpotifyTargets(const JukeboxSpotifyTargets&) = delete;
  JukeboxSpotifyTargets& operator=(const JukeboxSpotifyTargets&) = delete;

  void SetSearchStreamingButtonsVisible(bool visible) override;
  void EndLoginProgress(bool switchOff) override;
  void AddSpotifyLibrary(const std::vector<TSongPtr>& songs) override;
  void RemoveSpotifyLibrary() override;
  void ShowQueueHint(const QString& title, const QString& text, const QString& image, qint64 ms) override;
  void StreamedCoverArrived(const QString& fileName) override;

 private:
  LibraryViews& views_;
  LibraryWindow& window_;
  MainLibrary& library_;
  TSettingsForm& settings_;
  TQuivFactory& factory_;
};
