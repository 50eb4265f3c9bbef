#pragma once
// The local time of a crash, worked out in a signal handler: localtime() may
// not be called there, so the offset from UTC is taken at install and the
// calendar is computed by hand from the system clock.

#include <cstdint>

class CrashText;

struct CrashTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

class CrashClock {
 public:
  // Takes the local offset from UTC now (a change of daylight saving time
  // after this is not followed).
  static void TakeLocalOffset();
  // The local time now. Async-signal-safe.
  static CrashTime Now();
  // The calendar time of a moment given in milliseconds since 1970 (UTC),
  // shifted by the offset.
  static CrashTime FromUtc(std::int64_t utcMilliseconds, std::int64_t offsetSeconds);

  // "ddmmyyyy_hhnnss", the stamp in the report's file names.
  static void AddFileStamp(CrashText& text, const CrashTime& time);
  // "yyyy-MM-dd hh:mm:ss.zzz", as the log's lines begin.
  static void AddLogStamp(CrashText& text, const CrashTime& time);
};
