/*
 * Checks the crash time stamps against Qt's own calendar. Two helpers turn a CrashTime into text
 * through a CrashText over a stack buffer, one in the form used in file names and one in that of
 * log lines. The first test gives FromUtc fixed instants with an offset in seconds; the second
 * calls TakeLocalOffset before Now and brackets the answer between two Qt readings.
 */
#include "app/CrashClock.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "app/CrashText.h"

namespace {

QString fileStamp(const CrashTime& time) {
  char bytes[32];
  CrashText text(bytes, sizeof bytes);
  CrashClock::AddFileStamp(text, time);
  return QString::fromLatin1(text.data());
}

QString logStamp(const CrashTime& time) {
  // The log stamp has 23 characters, so it fits with its closing null, which fromLatin1 needs to
  // find the end.
  char bytes[32];
  CrashText text(bytes, sizeof bytes);
  CrashClock::AddLogStamp(text, time);
  return QString::fromLatin1(text.data());
}

}  // namespace

TEST(CrashClock, WorksOutTheCalendarAsQtDoes) {
  const struct {
    const char* utc;
    int offsetSeconds;
  } cases[] = {
      {"1970-01-01T00:00:00.000", 0},     {"1999-12-31T23:59:59.999", 0},
      {"2000-02-29T12:00:00.500", 0},     {"2024-02-29T23:30:00.000", 3600},  // into March
      {"2024-03-01T00:30:00.000", -7200},                                     // back to the leap day
      {"2100-02-28T23:59:59.000", 1},                                         // 2100 has no leap day
      {"2038-01-19T03:14:08.123", 19800},  // past 32-bit seconds, half-hour offset
      {"1969-12-31T23:59:59.001", 0},      // before 1970
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utc);
    const QDateTime utc =
        QDateTime::fromString(QString::fromLatin1(c.utc), Qt::ISODateWithMs).toTimeZone(QTimeZone::utc());
    ASSERT_TRUE(utc.isValid());
    const QDateTime local = utc.toOffsetFromUtc(c.offsetSeconds);
    const CrashTime time = CrashClock::FromUtc(utc.toMSecsSinceEpoch(), c.offsetSeconds);
    EXPECT_EQ(logStamp(time), local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
    EXPECT_EQ(fileStamp(time), local.toString(QStringLiteral("ddMMyyyy_hhmmss")));
  }
}

TEST(CrashClock, NowIsTheLocalTime) {
  CrashClock::TakeLocalOffset();
  const QDateTime before = QDateTime::currentDateTime();
  const QString now = logStamp(CrashClock::Now());
  const QDateTime after = QDateTime::currentDateTime();
  const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
  // Fixed-width fields from year down to millisecond make text order the same as time order, so
  // plain string comparison is enough.
  EXPECT_GE(now, before.toString(format));
  EXPECT_LE(now, after.toString(format));
}
