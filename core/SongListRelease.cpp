/*
 * Resets the pointers of a long list in separate ranges, one for each part, then leaves the caller
 * an empty list.
 */
#include "core/SongListRelease.h"

#include "core/ThreadShares.h"

namespace SongListRelease {

void Release(QList<TSongPtr>& songs, int threads) {
  // Asked before data(), which would first copy a list whose items are shared.
  const int parts = songs.isDetached() ? ThreadShares::CountFor(songs.size(), threads) : 1;
  if (parts > 1) {
    TSongPtr* items = songs.data();
    const qsizetype count = songs.size();
    ThreadShares::Run(parts, [&](int part) {
      const qsizetype end = ThreadShares::First(count, part + 1, parts);
      for (qsizetype i = ThreadShares::First(count, part, parts); i < end; ++i) items[i].reset();
    });
  }
  songs = QList<TSongPtr>();
}

}  // namespace SongListRelease
