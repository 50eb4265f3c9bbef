#pragma once
// The entries of a radio playlist (.pls, .m3u/.m3u8, .asx), read from its raw bytes. The library
// tries them in order when a stream location turns out to be a playlist rather than sound.

#include <QByteArray>
#include <QStringList>

namespace StreamPlaylist {

// True when the bytes look like one of the playlist formats above.
bool looksLikePlaylist(const QByteArray& bytes);

// Each entry is a location to open and wait for, so a list gives at most this many.
inline constexpr int kMaxEntries = 100;

// The first kMaxEntries locations listed, in playlist order, without duplicates; relative entries
// are resolved against `base` (the playlist's own location). Empty when nothing usable is listed.
QStringList entries(const QByteArray& bytes, const QString& base = QString());

}  // namespace StreamPlaylist
