#include "network/ripper/RipperNames.h"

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

QString TrackFileName(const QString& rowText) {
  QString name = SafeFileName(rowText);
  const qsizetype room = kMaxFileNameBytes - kMp3Extension.size();
  while (name.toUtf8().size() > room) {
    name.chop(1);
    // Never half a surrogate pair.
    if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  }
  return name + kMp3Extension;
}

TrackTags SplitRow(TagChoice choice, const QString& separator, const QString& rowText, const QString& artistField) {
  const qsizetype at = separator.isEmpty() ? -1 : rowText.indexOf(separator);
  if (choice == TagChoice::TitlesOnly || at < 0) return {rowText.trimmed(), artistField.trimmed()};
  const QString before = rowText.left(at).trimmed();
  const QString after = rowText.mid(at + separator.size()).trimmed();
  if (choice == TagChoice::ArtistAndTitle) return {after, before};
  return {before, after};
}

}  // namespace RipperNames
