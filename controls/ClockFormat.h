#pragma once
// The song list's clock text, written with the classic date-time format codes:
// hh / h hour, nn / n minutes, ss / s seconds (two digits for the doubled
// code), "am/pm" the 12-hour clock with "am" or "pm" as written, "ampm" the
// 12-hour clock with the locale's designator. Any other character is copied.

#include <QString>
#include <QTime>

class ClockFormat {
 public:
  static QString Format(const QString& codes, const QTime& time, const QString& amText,
                        const QString& pmText);
  // "hh:nn:ss", or "hh:nn:ss ampm" for the 12-hour clock: one designator.
  static QString Clock(const QTime& time, bool twentyFourHour, const QString& amText, const QString& pmText);
  // The clock with the system locale's designators.
  static QString Clock(const QTime& time, bool twentyFourHour);
};
