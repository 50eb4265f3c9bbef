#pragma once
// The main window's commands that keys, skin buttons and menus run without
// asking anything first: one list, so every door reaches the same command.

enum class WindowCommand {
  PlayNext,
  ModifyQueue,
  ClearPlaylist,
  ResetPlaylist,
  FindSong,
  Pause,
  Settings,
  Exit,
  RadioToggle,
  PlayPreviousSong,
  IncrementSongPosition,
  DecrementSongPosition,
  PlayNow,
  Help,
  VolumeUp,
  VolumeDown,
  MonitorOff,
  Shutdown,
  SleepTimer,
  RandomSelect10,
  ShowPlaylist,
  CDRipper,
  ChangeVisualization,
  ChangeVolume,
  Minimize,
  SelectAll,
  DeSelectAll,
};
