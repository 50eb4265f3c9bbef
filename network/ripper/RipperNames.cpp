/*
 * Turns track list rows into MP3 file names and tags. FreeTrackPath tries copy numbers from 1
 * until a name is free, taking each from TrackFileName, which cleans the row with SafeFileName
 * before cutting it to length. SplitRow works on the raw row text, so tags keep characters that
 * the file name loses.
 */
#include "network/ripper/RipperNames.h"

#include <QFileInfo>

namespace RipperNames {

namespace {

constexpr qsizetype kMaxFileNameBytes = 255;
const QString kMp3Extension = QStringLiteral(".mp3");

}  // namespace

QString SafeFileName(const QString& text) {
  QString safe = text;
  for (QChar& character : safe) {
    switch (character.unicode()) {
      case u'*':
      case u'?':
      case u':':
      case u'\\':
      case u'<':
      case u'>':
      case u'|':
      case u'"':
        character = QLatin1Char('#');
        break;
      case u'/':
        character = QLatin1Char('-');
        break;
      default:
        break;
    }
  }
  // "." and ".." would name this folder or the one above: the file would leave the album's folder.
  if (!safe.isEmpty() && safe.count(QLatin1Char('.')) == safe.size()) safe.fill(QLatin1Char('#'));
  return safe;
}

QString TrackFileName(const QString& rowText) { return TrackFileName(rowText, 1); }

QString TrackFileName(const QString& rowText, int copy) {
  QString name = SafeFileName(rowText);
  const QString suffix = (copy > 1 ? QStringLiteral(" (%1)").arg(copy) : QString()) + kMp3Extension;
  // The limit counts bytes, not characters: ".mp3" leaves 251 for the name, " (2).mp3" leaves 247.
  const qsizetype room = kMaxFileNameBytes - suffix.toUtf8().size();
  while (name.toUtf8().size() > room) {
    name.chop(1);
    // Never half a surrogate pair.
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  }
  return name + suffix;
}

QString FreeTrackPath(const QString& folder, const QString& rowText) {
  for (int copy = 1;; ++copy) {
    const QString path = folder + QLatin1Char('/') + TrackFileName(rowText, copy);
    // exists() follows links and is false for a dangling one, so the link itself is checked too.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return path;
  }
}

TrackTags SplitRow(TagChoice choice, const QString& separator, const QString& rowText, const QString& artistField) {
  // The first separator splits: with " - ", "A - B - C" read as artist and title gives artist "A"
  // and title "B - C". An empty separator counts as not found, since indexOf would match it at 0.
  const qsizetype at = separator.isEmpty() ? -1 : rowText.indexOf(separator);
  if (choice == TagChoice::TitlesOnly || at < 0) return {rowText.trimmed(), artistField.trimmed()};
  const QString before = rowText.left(at).trimmed();
  const QString after = rowText.mid(at + separator.size()).trimmed();
  if (choice == TagChoice::ArtistAndTitle) return {after, before};
  return {before, after};
}

}  // namespace RipperNames
