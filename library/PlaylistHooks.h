#pragma once
// What the playlist manager asks of the running player. The main window fills
// the player's parts; the dialogs, the beep and the message box have working
// defaults that tests replace.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/TSong.h"

class TMyQueue;

struct PlaylistHooks {
  // The library's song of exactly that file name (through the library's index), or none.
  std::function<TSongPtr(const QString& path)> librarySong;
  // A new song made from an existing file that is no library song; none when that fails.
  std::function<TSongPtr(const QString& path)> songFromFile;
  // Every library root, checked or not, and their names (same indexes).
  std::function<QStringList()> rootPaths;
  std::function<QStringList()> rootNames;
  // The song's play time in seconds, measured and cached when unknown; 0 when it cannot be.
  std::function<int(const TSongPtr& song)> songDuration;
  // The main window's play queue; none before it exists.
  std::function<TMyQueue*()> queue;
  // The queue's hint for a song whose file is gone.
  std::function<void(const TSongPtr& song)> showMissingFileInfo;
  // Whether a song, a fade or a video is sounding now.
  std::function<bool()> somethingPlaying;
  // Ends the current song so that the queue's first song follows.
  std::function<void()> nextSong;
  std::function<void(bool hidePanel)> stopRadio;

  // The open dialog for a playlist file, starting in folder; "" when cancelled.
  std::function<QString(const QString& folder)> choosePlaylistFile;
  // The name box for saving; "" when cancelled.
  std::function<QString(const QString& caption, const QString& prompt)> askPlaylistName;
  std::function<void()> beep;
  // A modal message box: flags as ShowMessageDialog takes them.
  std::function<void(const QString& text, const QString& caption, int flags)> message;
};
