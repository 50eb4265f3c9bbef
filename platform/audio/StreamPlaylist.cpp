/*
 * Recognises a radio playlist from its first bytes and extracts the locations it lists. Both entry
 * points first pass the bytes through textOf, which settles encoding and line ends, so the
 * matching below deals with LF alone. The format is chosen by how the trimmed text begins;
 * whatever is neither a [playlist] nor markup is read line by line. Each location found is
 * resolved against the base before it is kept.
 */
#include "platform/audio/StreamPlaylist.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "platform/text/TextCodec.h"

namespace StreamPlaylist {
namespace {

// Playlists are small; anything longer is not one (and is not parsed whole).
constexpr int kMaxPlaylistBytes = 256 * 1024;

QString resolve(const QString& entry, const QString& base) {
  const QString trimmed = entry.trimmed();
  if (trimmed.isEmpty() || base.isEmpty() || trimmed.contains(QStringLiteral("://")) ||
      trimmed.startsWith('/'))
    return trimmed;
  const QUrl baseUrl(base);
  // A base without a scheme is handled as a plain path: "a.mp3" against "/radio/list.m3u" becomes
  // "/radio/a.mp3".
  if (baseUrl.scheme().isEmpty() || baseUrl.isLocalFile()) {
    const int slash = base.lastIndexOf('/');
    return slash < 0 ? trimmed : base.left(slash + 1) + trimmed;
  }
  return baseUrl.resolved(QUrl(trimmed)).toString();
}

// The text with LF alone ending its lines, whichever end the file used.
QString textOf(const QByteArray& bytes) {
  QByteArray head = bytes.left(kMaxPlaylistBytes);
  QString text;
  if (TextCodec::startsWithUtf16Bom(head)) {
    text = TextCodec::decodeUtf16(head);
  } else {
    if (head.startsWith(TextCodec::utf8Bom())) head.remove(0, TextCodec::utf8Bom().size());
    text = QString::fromUtf8(head);
  }
  // CR LF pairs go first; otherwise each would turn into two line ends.
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
      .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

}  // namespace

bool looksLikePlaylist(const QByteArray& bytes) {
  const QString text = textOf(bytes.left(4096)).trimmed();
  if (text.startsWith(QStringLiteral("[playlist]"), Qt::CaseInsensitive)) return true;
  if (text.startsWith(QStringLiteral("#EXTM3U"))) return true;
  if (text.startsWith('<') && text.contains(QStringLiteral("<asx"), Qt::CaseInsensitive)) return true;
  // A bare m3u: every non-comment line is a location.
  const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  if (lines.isEmpty()) return false;
  for (const QString& line : lines) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#')) continue;
    // A null character marks binary data that happens to contain "://".
    if (!trimmed.contains(QStringLiteral("://")) || trimmed.contains(QChar(0))) return false;
  }
  return true;
}

QStringList entries(const QByteArray& bytes, const QString& base) {
  const QString text = textOf(bytes);
  QStringList result;
  QSet<QString> listed;
  auto add = [&](const QString& entry) {
    if (result.size() >= kMaxEntries) return;
    const QString location = resolve(entry, base);
    // Compared after resolving, so a relative and an absolute spelling of one location count as
    // duplicates.
    if (location.isEmpty() || listed.contains(location)) return;
    listed.insert(location);
    result << location;
  };
  const QString trimmed = text.trimmed();
  if (trimmed.startsWith(QStringLiteral("[playlist]"), Qt::CaseInsensitive)) {
    static const QRegularExpression file(
        QStringLiteral("^[ \\t]*File\\d+[ \\t]*=(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // Entries come in the order of the text; the number after File is not looked at.
    for (auto match = file.globalMatch(text); match.hasNext();) add(match.next().captured(1));
  } else if (trimmed.startsWith('<')) {
    static const QRegularExpression ref(QStringLiteral("<(?:ref|entryref)\\s+href\\s*=\\s*\"([^\"]*)\""),
                                        QRegularExpression::CaseInsensitiveOption);
    // Of the character entities only &amp;, common in query strings, is turned back.
    for (auto match = ref.globalMatch(text); match.hasNext();)
      add(match.next().captured(1).replace("&amp;", "&"));
  } else {
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
      const QString entry = line.trimmed();
      if (!entry.isEmpty() && !entry.startsWith('#')) add(entry);
    }
  }
  return result;
}

}  // namespace StreamPlaylist
