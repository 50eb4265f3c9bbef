#pragma once
// The one line of text a playing internet radio station shows, made from the tag blocks the audio
// engine copies out of the stream. Every function answers "0" when the block has nothing to show.
// Titles decode as UTF-8 where their bytes are valid UTF-8, else as Windows-1252.

#include <QByteArray>
#include <QString>

namespace RadioTitles {

// Reads a Shoutcast stream-title block, "StreamTitle='Artist - Title';StreamUrl='...';": the text
// after "StreamTitle='" up to the first "';". Without "';" it ends at the first ";", less the one
// character before it (the closing quote); without any ";" it runs to the end of the block.
// "0" without "StreamTitle='" or when the title is empty.
QString DoTagMeta(const QByteArray& block);

// Reads Ogg comments, NUL-ended "KEY=value" entries ended by an empty one: the last "artist=" and
// "title=" entries (keys in any letter case). "Artist - Title" with an artist ("Artist - " when
// the title is missing), the title alone without one, "0" when both are missing or empty.
QString DoOGGMeta(const QByteArray& comments);

// Reads the ICY headers, NUL-ended entries ended by an empty one, of a station that sends its
// title among them: "Name - Title - Genre - 128k" from "icy-name:", the entry holding
// "StreamTitle='" (cut as DoTagMeta cuts it), "icy-genre:" and "icy-br:", each trimmed. "0"
// without a title entry or without a station name.
QString DoICYMeta(const QByteArray& headers);

// The radio screen shows each part of a title on its own line: every " - " becomes a line break.
QString ShownText(const QString& text);

}  // namespace RadioTitles
