#pragma once
// The track text as the song lists show and sort it ("07/12. ", "05. ",
// "??. ") and the two ways it is made from what the operator types in the tag
// editor and read back into the editor's field.

#include <QString>
#include <optional>

// The track text of what was typed in the tag editor, or nothing when the
// track is to stay as it is ("" and "0"). "n" or "n/m", each part read from
// its leading digits (none: 0): numbers below 10 get a leading "0", a total of
// 0 is left out ("7/12" gives "07/12. ", "12" gives "12. ", "x" gives "00. ").
std::optional<QString> EditedTrackText(const QString& typed);

// What the tag editor's field shows of a stored track text: the text up to its
// first "." ("05/12. " shows "05/12", "??. " shows "??"), all of it when it
// has none.
QString ShownTrackText(const QString& stored);

// The track number a track text stands for: the number before the first "/"
// when there is one, else before the first "."; 0 for "0", "" and texts
// without digits ("05/12. " and "05. " give 5).
unsigned TrackNumber(const QString& track);
