/*
 * Turns text files of numbers and song paths into lists and back, and orders such lists by number.
 * Read loads the file under a size cap, splits it into lines, decodes each line by itself and
 * appends the path with its number still as text. Write joins the entries into one text in the
 * same layout, and WriteUnlessRefused holds that back when the list does not stand for the whole
 * file.
 */
#include "mainwindow/UsageDbFile.h"

#include <algorithm>

#include "core/FileSizeCaps.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr int kNumberLength = 5;
// Five digits, the separator, then the path.
constexpr int kPathStart = kNumberLength + 1;

// Negative: the cap of FileSizeCaps.
qint64 maxFileBytesForTest = -1;

// Decided for each line, so one file may mix both encodings: a line ending in the lone byte E9 is
// not valid UTF-8 and is read as Windows-1252, while its neighbours stay UTF-8.
QString decodeLine(const QByteArray& bytes) {
  return TextCodec::isStrictUtf8(bytes) ? QString::fromUtf8(bytes) : TextCodec::decodeWindows1252(bytes);
}

// Accepts only ASCII digits at the full width: "00042" passes, "42" and "-0042" do not. Text that
// passes always fits an int.
bool isNumberText(const QString& text) {
  if (text.size() != kNumberLength) return false;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace

// The lines of bytes without their ends: CR LF, LF and CR alike, as an old
// Mac or a hand edit may have left them.
QList<QByteArrayView> UsageDbFile::Lines(QByteArrayView bytes) {
  // The views point into bytes, which must outlive the list.
  QList<QByteArrayView> lines;
  qsizetype start = 0;
  for (qsizetype at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (c != '\n' && c != '\r') continue;
    lines.append(bytes.sliced(start, at - start));
    // CR LF is one line end. Without this step the LF would add an empty line and shift the line
    // numbers that Read logs.
    if (c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n') ++at;
    start = at + 1;
  }
  if (start < bytes.size()) lines.append(bytes.sliced(start));
  return lines;
}

bool UsageDbFile::Read(const QString& fileName, List& list, bool keepUnreadableNumbers) {
  const RegularFile::Result file = RegularFile::Read(fileName, MaxFileBytes());
  // A missing file counts as read whole, so a caller may write a new one afterwards.
  if (file.status == RegularFile::Status::Missing) return true;
  if (!file.read()) {
    Log::error(RegularFile::RefusalText(fileName, file));
    return false;
  }
  QByteArrayView bytes(file.bytes);
  // Left in place, the mark would become part of the first line's number and shift its path.
  if (bytes.startsWith(TextCodec::utf8Bom())) bytes = bytes.sliced(TextCodec::utf8Bom().size());
  int lineNumber = 0;
  for (const QByteArrayView line : Lines(bytes)) {
    ++lineNumber;
    if (line.isEmpty()) continue;
    const QString text = decodeLine(line.toByteArray());
    const QString number = text.left(kNumberLength);
    // "00042#" has six characters and no path, so it is skipped even with keepUnreadableNumbers;
    // "00042#a" is the shortest line taken.
    if (text.size() <= kPathStart || (!keepUnreadableNumbers && !isNumberText(number))) {
      Log::error(QStringLiteral("Skipped malformed line %1 of <%2>").arg(lineNumber).arg(fileName));
      continue;
    }
    // Cut by position, so a path that itself contains "#" stays whole.
    list.AddObject(text.mid(kPathStart), number);
  }
  return true;
}

bool UsageDbFile::Write(const QString& fileName, const List& list) {
  // One text of the whole file, encoded once: 100,000 entries are written at every exit.
  qsizetype length = 0;
  // The 3 stands for "#", CR and LF.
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
  // 42 gives "00042", -3 gives "00000" and 123456 gives "99999". The clamp keeps the width at
  // five, on which Read's fixed positions depend.
  return QStringLiteral("%1").arg(std::clamp(value, 0, 99999), kNumberLength, 10, QLatin1Char('0'));
}

void UsageDbFile::SortByCount(List& list) { list.CustomSort(&UsageDbFile::UsageSorter); }

int UsageDbFile::UsageSorter(const List& list, int a, int b) {
  // Entries that Read kept with unreadable numbers arrive here too; they tie with real zeros.
  const auto count = [&list](int index) {
    const QString& text = list.Objects(index);
    if (isNumberText(text)) return text.toInt();
    Log::error(QStringLiteral("ERROR in UsageSorter: count <%1> of <%2> is not a number")
                   .arg(QString(text).replace(QChar(0), QLatin1Char(' ')), list.Strings(index).left(200)));
    return 0;
  };
  const int first = count(a);
  const int second = count(b);
  return first > second ? 1 : (first < second ? -1 : 0);
}
