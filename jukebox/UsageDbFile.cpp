#include "jukebox/UsageDbFile.h"

#include <algorithm>
#include <vector>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "platform/text/TextLineReader.h"

namespace {

constexpr int kNumberLength = 5;
// Five digits, the separator, then the path.
constexpr int kPathStart = kNumberLength + 1;

// Negative: the cap of FileSizeCaps.
qint64 maxFileBytesForTest = -1;

// Skipped lines each get a log line up to this many; then one line counts them all.
constexpr int kSkipsLogged = 10;

// The player writes no control characters but tab; a line holding others is
// binary data or text of an encoding that cannot be told (UTF-16 without its
// byte-order mark).
bool holdsControlCharacters(const QString& text) {
  return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
    const char16_t code = c.unicode();
    return (code < 0x20 && code != u'\t') || (code >= 0x7F && code <= 0x9F);
  });
}

// The number of a five-digit text, or -1 when the text is none. Sorting a
// million play counts asks this some 50 million times: no general parser.
int numberOf(const QString& text) {
  if (text.size() != kNumberLength) return -1;
  int value = 0;
  for (const QChar c : text) {
    const char16_t code = c.unicode();
    if (code < u'0' || code > u'9') return -1;
    value = value * 10 + (code - u'0');
  }
  return value;
}

bool isNumberText(const QString& text) { return numberOf(text) >= 0; }

}  // namespace

bool UsageDbFile::Read(const QString& fileName, List& list, bool keepUnreadableNumbers) {
  const RegularFile::Result file = RegularFile::Read(fileName, MaxFileBytes());
  if (file.status == RegularFile::Status::Missing) return true;
  if (!file.read()) {
    Log::error(RegularFile::RefusalText(fileName, file));
    return false;
  }
  QList<List::Entry> entries;
  int skipped = 0;
  int unreadable = 0;
  TextLineReader reader(file.bytes);
  QString text;
  while (reader.Next(text)) {
    if (text.isEmpty()) continue;
    const QString number = text.left(kNumberLength);
    if (text.size() <= kPathStart || (!keepUnreadableNumbers && !isNumberText(number))) {
      if (++skipped <= kSkipsLogged)
        Log::error(
            QStringLiteral("Skipped malformed line %1 of <%2>").arg(reader.LineNumber()).arg(fileName));
      continue;
    }
    if (holdsControlCharacters(text)) {
      // Kept as read, but the file is not written back over it.
      if (++unreadable <= kSkipsLogged)
        Log::error(QStringLiteral("Line %1 of <%2> holds control characters")
                       .arg(reader.LineNumber())
                       .arg(fileName));
    }
    entries.append(List::Entry{text.mid(kPathStart), number});
  }
  // Sorted once, not placed one by one: a file in another order reads as fast.
  list.AddObjects(std::move(entries));
  if (skipped + unreadable == 0) return true;
  Log::error(QStringLiteral("%1 malformed and %2 unreadable lines in <%3>")
                 .arg(skipped)
                 .arg(unreadable)
                 .arg(fileName));
  return false;
}

bool UsageDbFile::Write(const QString& fileName, const List& list) {
  // One text of the whole file, encoded once: 100,000 entries are written at every exit.
  qsizetype length = 0;
  for (const auto& entry : list) length += entry.object.size() + entry.text.size() + 3;
  QString text;
  text.reserve(length);
  for (const auto& entry : list) {
    text += entry.object;
    text += QLatin1Char('#');
    text += entry.text;
    text += QLatin1String("\r\n");
  }
  QString reason;
  if (!SavedFile::Save(fileName, text.toUtf8(), &reason)) {
    Log::error(SavedFile::FailureText(fileName, reason));
    return false;
  }
  return true;
}

bool UsageDbFile::WriteUnlessRefused(const QString& fileName, const List& list, bool readWhole) {
  if (!readWhole) {
    // What is in memory is only part of the file, or nothing of it: written
    // back, the counts the player could not read would be lost.
    Log::error(QStringLiteral("%1 was not read whole - kept as it is").arg(fileName));
    return false;
  }
  return Write(fileName, list);
}

qint64 UsageDbFile::MaxFileBytes() {
  return maxFileBytesForTest >= 0 ? maxFileBytesForTest : FileSizeCaps::kSongCounts;
}

void UsageDbFile::SetMaxFileBytesForTest(qint64 bytes) { maxFileBytesForTest = bytes; }

QString UsageDbFile::FormatNumber(int value) {
  return QStringLiteral("%1").arg(std::clamp(value, 0, 99999), kNumberLength, 10, QLatin1Char('0'));
}

void UsageDbFile::SortByCount(List& list) {
  // The order CustomSort(UsageSorter) gives, with each count read once.
  std::vector<int> counts(static_cast<size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) counts[size_t(i)] = Count(list, i);
  list.CustomSortByKeys(std::move(counts));
}

int UsageDbFile::Count(const List& list, int index) {
  const QString& text = list.Objects(index);
  if (const int number = numberOf(text); number >= 0) return number;
  Log::error(QStringLiteral("ERROR in UsageSorter: count <%1> of <%2> is not a number")
                 .arg(QString(text).replace(QChar(0), QLatin1Char(' ')), list.Strings(index).left(200)));
  return 0;
}

int UsageDbFile::UsageSorter(const List& list, int a, int b) {
  const int first = Count(list, a);
  const int second = Count(list, b);
  return first > second ? 1 : (first < second ? -1 : 0);
}
