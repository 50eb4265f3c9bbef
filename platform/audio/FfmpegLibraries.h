#pragma once
// FFmpeg's libraries are opened when first needed, not when the program
// starts: with their own dependencies they are well over a hundred shared
// libraries, and the player needs none of them before a song or video plays.
// FfmpegLibraries.cpp defines every FFmpeg function the player calls; the
// first call opens the libraries (once, for all threads) and each call then
// goes on to the real function.

class FfmpegLibraries {
 public:
  // Opens the libraries on a thread of its own, one library at a time, so
  // that the first song finds them open and the window's thread never waits
  // on the loader for long. Returns at once; later calls do nothing.
  static void PreloadInBackground();
  // Opens them now (or waits for the preload); true when every function was found.
  static bool Load();
  // The real function of that name, loading first; ends the program with a
  // message when the libraries cannot be opened: nothing can play without them.
  static void* Symbol(const char* name);
};
