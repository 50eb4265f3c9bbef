#pragma once
// A folder's media files and their known songs, looked up for a refresh
// before the walk takes them off in its order: media[i] is the listing's
// entry of the i-th file in the walk's order, and its songs are
// songs[ends[i - 1]..ends[i]) (from 0).

#include <QtGlobal>
#include <vector>

struct FolderKnownSongs {
  bool found = false;  // else the walk matches and looks up the folder's files itself
  std::vector<quint32> media;
  std::vector<quint32> songs;
  std::vector<quint32> ends;
};
