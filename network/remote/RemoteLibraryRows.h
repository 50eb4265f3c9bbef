#pragma once
// The library as a remote client browses it: the distinct artists of the
// checked roots, and the titles of one artist. Only songs of checked roots
// count; rows are sorted in the user's locale without regard to case. Events
// run every 20th song, so the window keeps painting through a large library.

#include <QString>
#include <QStringList>

class RemoteTargets;

class RemoteLibraryRows {
 public:
  // address names the client in the log lines.
  RemoteLibraryRows(RemoteTargets& targets, const QString& address) : targets_(targets), address_(address) {}

  // One name row per artist, two spellings that differ only in case counted once (the first
  // met kept); songs outside the checked roots and songs without an artist are logged and skipped.
  QStringList ArtistRows();
  // One title row per song of exactly that artist, by title, then path.
  QStringList SongRows(const QString& artist);

 private:
  RemoteTargets& targets_;
  const QString address_;
};
