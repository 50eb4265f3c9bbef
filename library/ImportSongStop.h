#pragma once
// What the library import reaches of the player: before it fills the tree
// again it stops and forgets the song playing. Called on the importing
// thread: work on the player is posted to the GUI thread and never waited
// for (the exit waits for the import without running events).

class ImportSongStop {
 public:
  virtual ~ImportSongStop() = default;
  virtual void StopCurrentSongForImport() = 0;
};
