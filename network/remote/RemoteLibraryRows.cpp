#include "network/remote/RemoteLibraryRows.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <vector>

#include "controls/TLibrary.h"
#include "network/remote/RemoteEventPump.h"
#include "network/remote/RemoteTargets.h"
#include "platform/log/Log.h"

namespace {

// The C locale's collator leaves case in its sort keys whatever it is told, so rows would
// sort "Zed" before "night" under LC_ALL=C; the row collator stands a real locale in for it.
QCollator rowCollator() { return MakeRowCollator(Qt::CaseInsensitive, QLocale()); }

// Sort keys are made once per row: a few thousand artists sort without collating each pair anew.
struct KeyedRow {
  QCollatorSortKey key;
  QCollatorSortKey tieKey;
  QString row;
};

QStringList sortedRows(std::vector<KeyedRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const KeyedRow& a, const KeyedRow& b) {
    const int order = a.key.compare(b.key);
    return order != 0 ? order < 0 : a.tieKey.compare(b.tieKey) < 0;
  });
  QStringList sorted;
  sorted.reserve(qsizetype(rows.size()));
  for (KeyedRow& row : rows) sorted << std::move(row.row);
  return sorted;
}

}  // namespace

QStringList RemoteLibraryRows::ArtistRows() {
  const QStringList rootNames = targets_.CheckedRootNames();
  const QSet<QString> roots(rootNames.begin(), rootNames.end());
  const std::vector<TSongPtr> songs = targets_.AllLibrarySongs();
  const QCollator collator = rowCollator();
  QSet<QString> seen;
  std::vector<KeyedRow> rows;
  // The stored artist of the song before: an album's songs follow each other, and a song by the
  // same artist adds no row, so it is told by its stored bytes without making its text.
  QByteArray previous;
  for (qsizetype i = 0; i < qsizetype(songs.size()); ++i) {
    RemoteEventPump::At(i);
    const TSong& song = *songs[size_t(i)];
    if (!roots.contains(song.GetCategory())) {
      Log::message(QStringLiteral("Remote(%1) SubLibrary not found in roots!").arg(address_));
      continue;
    }
    if (!previous.isEmpty() && song.HasArtist(previous)) continue;
    const QString artist = song.GetArtist();
    if (artist.isEmpty()) {
      Log::error(
          QStringLiteral("Remote(%1) Artist name is blank! Skipping %2").arg(address_, song.GetFileName()));
      continue;
    }
    previous = artist.toUtf8();
    const qsizetype before = seen.size();
    seen.insert(artist.toCaseFolded());
    if (seen.size() == before) continue;
    rows.push_back({collator.sortKey(artist), collator.sortKey(QString()), artist + QStringLiteral("\r\n")});
  }
  return sortedRows(rows);
}

QStringList RemoteLibraryRows::SongRows(const QString& artist) {
  const QStringList rootNames = targets_.CheckedRootNames();
  const QSet<QString> roots(rootNames.begin(), rootNames.end());
  const std::vector<TSongPtr> songs = targets_.AllLibrarySongs();
  const QCollator collator = rowCollator();
  const QByteArray wanted = artist.toUtf8();
  std::vector<KeyedRow> rows;
  for (qsizetype i = 0; i < qsizetype(songs.size()); ++i) {
    RemoteEventPump::At(i);
    const TSong& song = *songs[size_t(i)];
    if (!song.HasArtist(wanted) || !roots.contains(song.GetCategory())) continue;
    const QString title = song.GetTitle();
    const QString path = song.GetFileName();
    rows.push_back({collator.sortKey(title), collator.sortKey(path),
                    title + QLatin1Char(';') + path + QStringLiteral("\r\n")});
  }
  return sortedRows(rows);
}
