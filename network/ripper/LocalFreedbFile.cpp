/*
 * Finds a disc's records in one range file of the local database. The file name and the id's top
 * byte tell the caller whether the file is worth reading. Read then searches the raw bytes for the
 * id's key, cuts out the entry up to the next key line and lets MatchEntry compare the track
 * offsets before anything is decoded.
 */
#include "network/ripper/LocalFreedbFile.h"

#include <QByteArrayMatcher>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "network/ripper/DiscId.h"
#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr QByteArrayView kKeyStart("#FILENAME=");
// An offset line's number is looked for this far behind the previous one, no further.
constexpr qsizetype kOffsetSearchSpan = 9999;
// A DTITLE line's end is looked for this far, no further.
constexpr qsizetype kTitleSpan = 100;

// toInt by itself would accept "+f" as 15 or a lone digit; the length and sign tests turn these
// into -1.
int hexByte(QStringView text) {
  bool ok = false;
  const int value = text.toInt(&ok, 16);
  return ok && text.size() == 2 && !text.startsWith(QLatin1Char('+')) && !text.startsWith(QLatin1Char('-'))
             ? value
             : -1;
}

}  // namespace

namespace LocalFreedbFile {

QByteArray SearchKey(int discId) { return kKeyStart.toByteArray() + DiscId::KeyText(discId).toLatin1(); }

// The unsigned cast keeps the shift from spreading the sign bit: an id starting with 9a gives 154,
// not a negative number.
int KeyByte(int discId) { return int(quint32(discId) >> 24); }

std::optional<std::pair<int, int>> Range(const QString& fileName) {
  // Six characters are the least that hold both numbers: "00to1f" gives 0 and 31. The two
  // characters between them are not looked at.
  if (fileName.size() < 6) return std::nullopt;
  const int lo = hexByte(QStringView(fileName).mid(0, 2));
  const int hi = hexByte(QStringView(fileName).mid(4, 2));
  if (lo < 0 || hi < 0) return std::nullopt;
  return std::pair(lo, hi);
}

// Compares the offsets in order and stops at the first that differs. Running out of offset lines
// counts as a match, so an entry listing fewer than the disc has still passes if those it lists
// agree.
bool MatchEntry(const QByteArray& entry, const CdToc& toc) {
  qsizetype from = 0;
  qsizetype spanEnd = entry.size();
  for (int i = 0;; ++i) {
    const qsizetype mark = entry.indexOf("#\t", from);
    if (mark < 0 || mark >= spanEnd) return true;
    qsizetype lineEnd = entry.indexOf('\n', mark);
    if (lineEnd < 0) lineEnd = entry.size();
    bool decimal = false;
    const int offset = entry.mid(mark + 2, lineEnd - mark - 2).trimmed().toInt(&decimal);
    // The size test comes before toc[i] is touched and matters for an empty toc, where the first
    // offset line already fails. With three tracks and the lead-out, toc has four entries, and a
    // fourth offset is refused below.
    if (!decimal || i >= toc.size() || offset != toc[i].FrameOffset()) return false;
    // The lead-out is no track: an entry listing it has one offset too many.
    if (i == toc.size() - 1) return false;
    from = lineEnd + 1;
    // The first offset may stand anywhere in the entry; later ones must begin within this window,
    // so a distant "#" and tab is not taken for an offset.
    spanEnd = std::min(entry.size(), from + kOffsetSearchSpan);
  }
}

QStringList Read(const QString& path, const QByteArray& key, const CdToc& toc) {
  QStringList matches;
  const QFileInfo info(path);
  if (!info.isFile()) return matches;
  if (info.size() > kMaxFileBytes) {
    Log::message(QStringLiteral("Ripper: Skipping <%1>: larger than %2 bytes").arg(path).arg(kMaxFileBytes));
    return matches;
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    Log::message(QStringLiteral("Ripper: Cannot read <%1>: %2").arg(path, file.errorString()));
    return matches;
  }
  // What the file holds, at most the cap: a read of the cap would reserve the cap's bytes first.
  const QByteArray bytes = file.read(std::min(file.size(), kMaxFileBytes));
  const QByteArrayMatcher keyFinder(key);
  const QByteArrayMatcher nextEntryFinder(kKeyStart.data(), kKeyStart.size());
  qsizetype at = keyFinder.indexIn(bytes, 0);
  while (at >= 0) {
    // Searching from at + 1 steps over the entry's own key start; the last entry runs to the end
    // of the file.
    qsizetype end = nextEntryFinder.indexIn(bytes, at + 1);
    if (end < 0) end = bytes.size();
    const QByteArray entry = bytes.mid(at, end - at);
    if (MatchEntry(entry, toc)) {
      matches.append(TextCodec::decode(entry).text);
      // The search goes on after a match because several records can carry the same id.
      at = keyFinder.indexIn(bytes, end);
    } else {
      at = keyFinder.indexIn(bytes, at + 1);
    }
  }
  return matches;
}

QString DiscTitle(const QString& entry) {
  const QLatin1String tag("DTITLE=");
  const qsizetype at = entry.indexOf(tag);
  if (at < 0) return QString();
  const qsizetype start = at + tag.size();
  const qsizetype end = entry.indexOf(QLatin1Char('\n'), start);
  // An unfinished or overlong line gives an empty title, yet the entry itself stays usable.
  if (end < 0 || end - start > kTitleSpan) return QString();
  QString title = entry.mid(start, end - start);
  if (title.endsWith(QLatin1Char('\r'))) title.chop(1);
  return title;
}

}  // namespace LocalFreedbFile
