#pragma once
// Lets go of a long list of songs with the work shared among the cores.
// Dropping a song's share writes its count, which for a million songs spread
// over the heap takes longer than showing a screen of new rows. A short list,
// or one whose items another list still shares, is simply dropped.
//
// Threads: a song whose last share goes here is deleted on whichever thread
// dropped it, as anywhere else songs are shared.

#include <QList>

#include "core/TSong.h"

namespace SongListRelease {

// Empties songs. threads as ThreadShares::CountFor takes it.
void Release(QList<TSongPtr>& songs, int threads = 0);

}  // namespace SongListRelease
