#pragma once
// The freedb disc id of a table of contents and the texts built from it.

#include <QString>

#include "network/ripper/CCDDBTrackPosition.h"

namespace DiscId {

inline constexpr int kNone = -1;

// The id: digit sum of the track starts in whole seconds (mod 255) in the top byte, the play time
// in seconds in the middle sixteen bits, the track count in the low byte; kNone below two entries.
int Compute(const CdToc& toc);
// Eight upper-case hexadecimal digits, as the log writes it.
QString LogText(int discId);
// Eight lower-case hexadecimal digits, as the local database's keys write it.
QString KeyText(int discId);
// The freedb query: id without leading zeros, track count, each track's offset, length in seconds.
QString QueryCommand(int discId, const CdToc& toc);

}  // namespace DiscId
