/*
 * Turns a moment of the system clock into local calendar fields and writes them as text stamps.
 * TakeLocalOffset stores the offset from UTC in an atomic, and Now reads it back, so it has to run
 * before a crash; until then the offset is zero and the times are UTC. FromUtc does the calendar
 * arithmetic with integers alone and touches no shared state.
 */
#include "app/CrashClock.h"

#include <time.h>

#include <atomic>

#include "app/CrashText.h"

namespace {

std::atomic<std::int64_t> localOffsetSeconds{0};

// Rounds down where C++ division rounds towards zero, so moments before 1970 keep a remainder that
// is not negative: -1 ms gives second -1 with 999 ms left, not second 0 with -1.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
  return value / divisor - (value % divisor < 0 ? 1 : 0);
}

}  // namespace

void CrashClock::TakeLocalOffset() {
  const time_t now = ::time(nullptr);
  struct tm local {};
  if (::localtime_r(&now, &local)) localOffsetSeconds = local.tm_gmtoff;
}

CrashTime CrashClock::Now() {
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return FromUtc(std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000, localOffsetSeconds.load());
}

CrashTime CrashClock::FromUtc(std::int64_t utcMilliseconds, std::int64_t offsetSeconds) {
  const std::int64_t milliseconds = utcMilliseconds + offsetSeconds * 1000;
  const std::int64_t seconds = floorDivide(milliseconds, 1000);
  const std::int64_t days = floorDivide(seconds, 86400);
  const std::int64_t secondOfDay = seconds - days * 86400;
  CrashTime time;
  time.millisecond = int(milliseconds - seconds * 1000);
  time.hour = int(secondOfDay / 3600);
  time.minute = int(secondOfDay / 60 % 60);
  time.second = int(secondOfDay % 60);
  // Days since 1970-01-01 to a date of the proleptic Gregorian calendar, in
  // eras of 400 years (146097 days) counted from 0000-03-01, so that the leap
  // day ends each year.
  const std::int64_t shifted = days + 719468;
  const std::int64_t era = floorDivide(shifted, 146097);
  const std::int64_t dayOfEra = shifted - era * 146097;
  // The corrections take out the leap days, so that 365 divides evenly. For 2000-02-29, days is
  // 11016 and dayOfEra 146096, the last day of era 4: (146096 - 100 + 4 - 1) / 365 gives year 399,
  // dayOfYear 365, monthFromMarch 11 and day 29.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  time.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  time.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  // January and February close a year that began in March, so they belong to the next calendar
  // year: 399 + 1600 + 1 = 2000.
  time.year = int(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
  return time;
}

void CrashClock::AddFileStamp(CrashText& text, const CrashTime& time) {
  text.addDecimal(time.day, 2).addDecimal(time.month, 2).addDecimal(time.year, 4).add("_");
  text.addDecimal(time.hour, 2).addDecimal(time.minute, 2).addDecimal(time.second, 2);
}

void CrashClock::AddLogStamp(CrashText& text, const CrashTime& time) {
  text.addDecimal(time.year, 4).add("-").addDecimal(time.month, 2).add("-").addDecimal(time.day, 2).add(" ");
  text.addDecimal(time.hour, 2).add(":").addDecimal(time.minute, 2).add(":").addDecimal(time.second, 2);
  text.add(".").addDecimal(time.millisecond, 3);
}
