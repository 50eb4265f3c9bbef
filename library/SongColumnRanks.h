#pragma once
// The ranks of songs in the collation order of one column's texts: rows
// whose texts compare equal share a rank, and ranks sort as the collator's
// sort keys do. Made by several threads at once, each ranking a share of the
// rows and the shares merged, so a million rows take a fraction of what one
// thread making a key object per row takes. Under the C locale a sort key is
// the text's UTF-8 bytes: there the bytes are sorted as they are, with no key
// object made per row, and a column that shows a song's stored text as it is
// reads the stored bytes in place. The popularity column shows one of a few
// count texts: only those are ranked, each once, and the rows find theirs
// from their songs' stored file names.
//
// Threads: the songs' tags may be edited meanwhile (TSong allows it); the
// list itself and the play counts must not change while ranks are made, and
// the popularity column's are made on the play counts' thread (their index
// may be rebuilt).

#include <QCollator>
#include <QList>
#include <vector>

#include "core/TSong.h"

class PlayCountIndex;

namespace SongColumnRanks {

// One rank per song, in the songs' order, from 0 up with no gaps. column and
// playCounts as SongTableModel::ColumnText takes them; threads as
// ThreadShares::CountFor takes it.
std::vector<int> Of(const QList<TSongPtr>& songs, int column, PlayCountIndex* playCounts,
                    const QCollator& collator, int threads = 0);

}  // namespace SongColumnRanks
