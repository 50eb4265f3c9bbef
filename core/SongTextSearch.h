#pragma once
// The songs of a library whose tags hold a typed text (TSong::TagTextsContain),
// found by several threads at once and given back in the library's order. A
// million songs take the machine's cores a fraction of what one core takes;
// a small library is searched on the calling thread alone.
//
// Threads: the lists must not change while Find runs (the caller's thread
// owns them and waits here); the songs' tags may be edited meanwhile, which
// TSong allows.

#include <QList>
#include <vector>

#include "core/TSong.h"

class SongSearchRoom;
class TagTextNeedle;

namespace SongTextSearch {

// The matching songs of the lists, the lists one after another, each in its
// order. threads: how many threads share the songs (at most one a song); 0
// for the machine's cores, fewer where there are too few songs to share.
// room: where the lists found go when it has them ready (SongSearchRoom::Take).
QList<TSongPtr> Find(const std::vector<const QList<TSongPtr>*>& lists, const TagTextNeedle& needle,
                     int threads = 0, SongSearchRoom* room = nullptr);

}  // namespace SongTextSearch
