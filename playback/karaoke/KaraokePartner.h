#pragma once
// What the karaoke window asks of the main window: its next-song and pause
// commands, the pitch of the playing karaoke song and the focus back on the
// lists. The main window implements it (MainFormKaraokePartner); tests hand
// the window a recorder.

class KaraokePartner {
 public:
  virtual ~KaraokePartner() = default;
  virtual void NextSong() = 0;
  // Pauses the song, or resumes a paused one.
  virtual void Pause() = 0;
  // Shifts the karaoke song's pitch by whole semitones (-5..5).
  virtual void SetPitch(int semitones) = 0;
  // The window went away: the keyboard goes back to the library list.
  virtual void CheckLibraryFocus() = 0;
};
