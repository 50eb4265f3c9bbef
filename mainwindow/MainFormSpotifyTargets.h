#pragma once
// The player as the streaming thread sees it: the song search window's
// buttons, the settings dialog's login bar and switch, the library's "Spotify"
// row, the queue's hint and the covers of streamed songs. Registered with the
// factory while the window lives.

#include "streaming/thread/SpotifyThreadTargets.h"

class TMainForm;

class MainFormSpotifyTargets : public SpotifyThreadTargets {
 public:
  explicit MainFormSpotifyTargets(TMainForm& form);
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
  TMainForm& form_;
};
