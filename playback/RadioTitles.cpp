#include "playback/RadioTitles.h"

#include <QList>
#include <optional>

#include "platform/text/TextCodec.h"

namespace {

const QByteArray kRadioTitleKey("StreamTitle='");
const QByteArray kRadioTitleEnd("';");
const QString kRadioNothingToShow = QStringLiteral("0");
const QString kRadioPartSeparator = QStringLiteral(" - ");

QString radioTitleDecode(const QByteArray& bytes) { return TextCodec::decode(bytes).text; }

// The entries of a NUL-ended list, up to the empty entry that ends it. A last entry the engine
// handed over without its NUL still counts, so a cut-off block loses nothing it holds.
QList<QByteArray> radioTagEntries(const QByteArray& block) {
  QList<QByteArray> entries;
  qsizetype start = 0;
  while (start < block.size()) {
    qsizetype end = block.indexOf('\0', start);
    if (end < 0) end = block.size();
    if (end == start) break;
    entries.append(block.mid(start, end - start));
    start = end + 1;
  }
  return entries;
}

// The value of an entry "key…" whose key matches in any letter case, or nothing.
std::optional<QByteArray> radioEntryValue(const QByteArray& entry, const QByteArray& key) {
  if (entry.size() < key.size() || entry.first(key.size()).compare(key, Qt::CaseInsensitive) != 0)
    return std::nullopt;
  return entry.sliced(key.size());
}

// The title after "StreamTitle='", or nothing when the text has no such key. Stations that drop
// the closing quote's pairing still end the title at a ";", which the quote stands just before.
std::optional<QString> radioStreamTitle(const QByteArray& text) {
  const qsizetype key = text.indexOf(kRadioTitleKey);
  if (key < 0) return std::nullopt;
  const QByteArray rest = text.sliced(key + kRadioTitleKey.size());
  const qsizetype end = rest.indexOf(kRadioTitleEnd);
  if (end >= 0) return radioTitleDecode(rest.first(end));
  const qsizetype semicolon = rest.indexOf(';');
  if (semicolon < 0) return radioTitleDecode(rest);
  // The quote is dropped as a character, after decoding, so a title whose last letter is several
  // UTF-8 bytes long loses that letter whole instead of turning into Windows-1252 debris.
  QString title = radioTitleDecode(rest.first(semicolon));
  if (title.size() >= 2 && title.back().isLowSurrogate() && title.at(title.size() - 2).isHighSurrogate())
    title.chop(2);
  else
    title.chop(1);
  return title;
}

}  // namespace

namespace RadioTitles {

QString DoTagMeta(const QByteArray& block) {
  const std::optional<QString> title = radioStreamTitle(block);
  if (!title || title->isEmpty()) return kRadioNothingToShow;
  return *title;
}

QString DoOGGMeta(const QByteArray& comments) {
  static const QByteArray artistKey("artist=");
  static const QByteArray titleKey("title=");
  QByteArray artist;
  QByteArray title;
  for (const QByteArray& entry : radioTagEntries(comments)) {
    if (const auto value = radioEntryValue(entry, artistKey))
      artist = *value;
    else if (const auto value = radioEntryValue(entry, titleKey))
      title = *value;
  }
  if (!artist.isEmpty()) return radioTitleDecode(artist) + kRadioPartSeparator + radioTitleDecode(title);
  if (!title.isEmpty()) return radioTitleDecode(title);
  return kRadioNothingToShow;
}

QString DoICYMeta(const QByteArray& headers) {
  static const QByteArray nameKey("icy-name:");
  static const QByteArray genreKey("icy-genre:");
  static const QByteArray bitRateKey("icy-br:");
  std::optional<QString> title;
  QByteArray name;
  QByteArray genre;
  QByteArray bitRate;
  for (const QByteArray& entry : radioTagEntries(headers)) {
    // Cut from its own entry, so a title without its ";" never runs on into the next header.
    if (!title) title = radioStreamTitle(entry);
    if (const auto value = radioEntryValue(entry, nameKey))
      name = *value;
    else if (const auto value = radioEntryValue(entry, genreKey))
      genre = *value;
    else if (const auto value = radioEntryValue(entry, bitRateKey))
      bitRate = *value;
  }
  const QString station = radioTitleDecode(name).trimmed();
  if (!title || station.isEmpty()) return kRadioNothingToShow;
  return station + kRadioPartSeparator + title->trimmed() + kRadioPartSeparator +
         radioTitleDecode(genre).trimmed() + kRadioPartSeparator + radioTitleDecode(bitRate).trimmed() +
         QStringLiteral("k");
}

QString ShownText(const QString& text) {
  QString shown = text;
  shown.replace(kRadioPartSeparator, QStringLiteral("\n"));
  return shown;
}

}  // namespace RadioTitles
