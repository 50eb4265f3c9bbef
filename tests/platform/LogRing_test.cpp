/*
 * Checks a ring of bytes that gives back only whole log lines, oldest first. The tests append the
 * same lines to the ring and to a plain list, and newestLinesFitting works out from the list what
 * the ring must hold. The last test feeds a ring through its MemoryLog and compares it with the
 * log's own dump.
 */
#include "platform/log/LogRing.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QTemporaryFile>

#include "platform/log/MemoryLog.h"

namespace {

QByteArray lineOf(int number) {
  // Lengths of 32 to 70 bytes (the log's lines are longer), so the ring wraps in the middle of lines.
  return "line " + QByteArray::number(number) + ' ' + QByteArray(24 + number * 7 % 31, 'x') + '\n';
}

// The newest lines whose bytes fit the capacity, oldest first.
QByteArray newestLinesFitting(const QList<QByteArray>& lines, qsizetype capacity) {
  QByteArray kept;
  for (qsizetype i = lines.size() - 1; i >= 0 && kept.size() + lines[i].size() <= capacity; --i) {
    kept.prepend(lines[i]);
  }
  return kept;
}

QByteArray writtenText(const LogRing& ring) {
  QTemporaryFile file;
  EXPECT_TRUE(file.open());
  EXPECT_TRUE(ring.writeTo(file.handle()));
  // The text went in through the raw descriptor, so reading has to start again from the beginning.
  file.seek(0);
  return file.readAll();
}

}  // namespace

TEST(LogRing, KeepsTheNewestWholeLinesThatFit) {
  for (const int capacity : {1000, 257, 100}) {
    SCOPED_TRACE(capacity);
    LogRing ring(capacity);
    QList<QByteArray> lines;
    for (int i = 0; i < 500; ++i) {
      lines << lineOf(i);
      ring.append(lines.last().constData(), std::size_t(lines.last().size()));
      ASSERT_EQ(ring.text(), newestLinesFitting(lines, capacity)) << "after line " << i;
    }
    EXPECT_EQ(writtenText(ring), ring.text());
  }
}

TEST(LogRing, TheLastLineClosesTheRingAndPushesOutWholeLines) {
  LogRing ring(100);
  QList<QByteArray> lines;
  for (int i = 0; i < 20; ++i) {
    lines << lineOf(i);
    ring.append(lines.last().constData(), std::size_t(lines.last().size()));
  }
  const QByteArray last = "crash: " + QByteArray(50, 'c') + '\n';
  ring.appendLast(last.constData(), std::size_t(last.size()));
  // This line is left out of the expected list on purpose: nothing appended after appendLast may
  // show.
  const QByteArray later = lineOf(99);
  ring.append(later.constData(), std::size_t(later.size()));

  lines << last;
  EXPECT_EQ(ring.text(), newestLinesFitting(lines, 100));
  EXPECT_EQ(writtenText(ring), ring.text());
}

TEST(LogRing, KeepsTheMemoryLogsLinesAsItsDumpShowsThem) {
  MemoryLog log;
  ASSERT_TRUE(log.connect(QStringLiteral("mem(maxsize=8)")));
  // Lines from before the ring was asked for are in it too.
  log.add(LogLevel::Message, QStringLiteral("Main"), QStringLiteral("before the ring"));
  const LogRing& ring = log.keepLinesInRing();
  // Texts with two, three and four byte characters, a line break and a lone surrogate, which has
  // no UTF-8 form of its own; the ring must encode them all as toUtf8 does for the dump.
  const QString texts[] = {QStringLiteral("Señor Café – 東京"), QStringLiteral("two\nlines"),
                           QStringLiteral("a song \U0001F3B5 of notes"),
                           QString(QChar(0xD800)) + QStringLiteral("lone")};
  const LogLevel levels[] = {LogLevel::Message, LogLevel::Error, LogLevel::EnterMethod,
                             LogLevel::LeaveMethod};
  for (int i = 0; i < 4; ++i) log.add(levels[i], QStringLiteral("Main"), texts[i]);
  EXPECT_EQ(ring.text().toStdString(), log.toText().toUtf8().toStdString());

  // Wrapped: the ring holds at least the dump's lines, each whole.
  for (int i = 0; i < 2000; ++i) {
    log.add(LogLevel::Message, QStringLiteral("Main"), QStringLiteral("line %1 %2").arg(i).arg(texts[i % 4]));
  }
  const QByteArray text = ring.text();
  EXPECT_LE(text.size(), qsizetype(ring.capacity()));
  EXPECT_TRUE(text.endsWith(log.toText().toUtf8()));
  // Without the multiline option the caret matches only at the very start, so this fails if the
  // oldest line in the ring is cut.
  static const QRegularExpression lineStart(QStringLiteral(
      "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} [0-9a-f]{12} Main Message line \\d+ "));
  EXPECT_TRUE(lineStart.match(QString::fromUtf8(text)).hasMatch()) << text.left(100).toStdString();

  log.clear();
  EXPECT_TRUE(ring.text().isEmpty());
}
