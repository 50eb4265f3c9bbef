#pragma once
// The main window as the karaoke window's partner: its next-song and pause
// commands, the engine's pitch and the focus back on the lists. Bound to the
// karaoke window for as long as both live: going away, it unbinds itself, so
// a karaoke window that outlives the main window never calls into it.

#include <QPointer>

#include "playback/karaoke/KaraokePartner.h"

class Player;
class TMainForm;
class TKaraokeForm;

class MainFormKaraokePartner : public KaraokePartner {
 public:
  // window and player outlive this; the window only for its focus check.
  MainFormKaraokePartner(TMainForm& window, Player& player, TKaraokeForm& karaoke);
  ~MainFormKaraokePartner() override;
  MainFormKaraokePartner(const MainFormKaraokePartner&) = delete;
  MainFormKaraokePartner& operator=(const MainFormKaraokePartner&) = delete;

  void NextSong() override;
  void Pause() override;
  void SetPitch(int semitones) override;
  void CheckLibraryFocus() override;

 private:
  TMainForm& window_;
  Player& player_;
  QPointer<TKaraokeForm> karaoke_;  // the factory may delete it first
};
