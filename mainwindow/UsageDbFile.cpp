#include "mainwindow/UsageDbFile.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "platform/log/Log.h"
#include "platform/text/TextCodec.h"

namespace {

constexpr int kNumberLength = 5;
// Five digits, the separator, then the path.
constexpr int kPathStart = kNumberLength + 1;

QString decodeLine(const QByteArray& bytes) {
  return TextCodec::isStrictUtf8(bytes) ? QString::fromUtf8(bytes) : TextCodec::decodeWindows1252(bytes);
}

bool isNumberText(const QString& text) {
  if (text.size() != kNumberLength) return false;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace

bool UsageDbFile::Read(const QString& fileName, List& list, bool keepUnreadableNumbers) {
  QFile file(fileName);
  if (!file.exists()) return true;
  if (file.size() > kMaxFileBytes) {
    Log::error(QStringLiteral("Unable to read <%1>: larger than %2 bytes").arg(fileName).arg(kMaxFileBytes));
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    Log::error(QStringLiteral("Unable to read <%1>: %2").arg(fileName, file.errorString()));
    return false;
  }
  QByteArray bytes = file.readAll();
  if (bytes.startsWith(TextCodec::utf8Bom())) bytes.remove(0, TextCodec::utf8Bom().size());
  int lineNumber = 0;
  for (QByteArray line : bytes.split('\n')) {
    ++lineNumber;
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty()) continue;
    const QString text = decodeLine(line);
    const QString number = text.left(kNumberLength);
    if (text.size() <= kPathStart || (!keepUnreadableNumbers && !isNumberText(number))) {
      Log::error(QStringLiteral("Skipped malformed line %1 of <%2>").arg(lineNumber).arg(fileName));
      continue;
    }
    list.AddObject(text.mid(kPathStart), number);
  }
  return true;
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
  const QByteArray bytes = text.toUtf8();
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Log::error(QStringLiteral("Unable to write <%1>: %2").arg(fileName, file.errorString()));
    return false;
  }
  return true;
}

QString UsageDbFile::FormatNumber(int value) {
  return QStringLiteral("%1").arg(std::clamp(value, 0, 99999), kNumberLength, 10, QLatin1Char('0'));
}

void UsageDbFile::SortByCount(List& list) { list.CustomSort(&UsageDbFile::UsageSorter); }

int UsageDbFile::UsageSorter(const List& list, int a, int b) {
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
