#pragma once
// The main window's side of the skin buttons' dispatcher: its commands, its
// two lists and its media player.

#include "mainwindow/input/SkinButtonCommands.h"

class Player;
class TMainForm;
class TQuivLibraryControl;
class TQuivSongControl;
class VideoPlayer;

class MainFormSkinButtonCommands : public SkinButtonCommands {
 public:
  // All outlive this; the window for its commands and its focus.
  MainFormSkinButtonCommands(TMainForm& window, TQuivLibraryControl& browser, TQuivSongControl& songs,
                             Player& player, VideoPlayer& video)
      : window_(window), browser_(browser), songs_(songs), player_(player), video_(video) {}

  void Run(Command command) override;
  bool HasFocus(List list) const override;
  void MoveSelection(List list, bool up) override;
  bool PlayingVideo() const override;
  void FullScreenVideo() override;

 private:
  TMainForm& window_;
  TQuivLibraryControl& browser_;
  TQuivSongControl& songs_;
  Player& player_;
  VideoPlayer& video_;
};
