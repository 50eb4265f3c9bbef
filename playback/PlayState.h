#pragma once
// What the play loop and the song start share about the song now playing. Held by the song
// start, which the main window owns; the fields mean the same in both.

#include "core/TSong.h"

struct PlayState {
  // Seconds until the current song counts as over (a video: the player's position).
  int remainingSeconds = 0;
  // The seconds the current song was started with.
  int currentDuration = 0;
  // Whether the player chose the current song itself.
  bool currentIsRandom = false;
  // A song was started and not yet handed over to the next one.
  bool songPlaying = false;
  // The automatic choice may show its idle hint; set again by every song start.
  bool idleHintPending = true;
  // Played at once by the next tick; null otherwise.
  TSongPtr playRightAwaySong;
};
