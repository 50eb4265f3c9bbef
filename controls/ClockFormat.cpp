/*
 * Walks the format codes left to right, turning each into digits or a designator and copying the
 * rest. The whole string is searched for a designator first, so an hour written ahead of it
 * already follows the 12-hour clock. Both Clock overloads end in Format.
 */
#include "controls/ClockFormat.h"

#include <QLocale>

namespace {

bool startsWith(const QString& codes, int at, QLatin1StringView code) {
  return QStringView(codes).mid(at).startsWith(code, Qt::CaseInsensitive);
}

QString number(int value, bool twoDigits) {
  return twoDigits ? QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')) : QString::number(value);
}

}  // namespace

QString ClockFormat::Format(const QString& codes, const QTime& time, const QString& amText,
                            const QString& pmText) {
  const bool twelveHour = codes.contains(QLatin1StringView("am/pm"), Qt::CaseInsensitive) ||
                          codes.contains(QLatin1StringView("ampm"), Qt::CaseInsensitive);
  const bool afternoon = time.hour() >= 12;
  int hour = time.hour();
  if (twelveHour) {
    // Midnight and noon both leave 0 and show as 12, while 15 becomes 3.
    hour %= 12;
    if (hour == 0) hour = 12;
  }
  QString text;
  int i = 0;
  while (i < codes.size()) {
    const auto doubled = [&](QChar letter) {
      return i + 1 < codes.size() && codes.at(i + 1).toLower() == letter;
    };
    const QChar c = codes.at(i).toLower();
    if (startsWith(codes, i, QLatin1StringView("am/pm"))) {
      // Written in the case of the code: "am/pm" gives "pm", "AM/PM" gives "PM".
      const QString written = codes.mid(i + (afternoon ? 3 : 0), 2);
      text += written;
      i += 5;
    } else if (startsWith(codes, i, QLatin1StringView("ampm"))) {
      text += afternoon ? pmText : amText;
      i += 4;
    } else if (c == u'h' || c == u'n' || c == u's') {
      // Pairs are taken from the left, so "hhh" at 9 o'clock reads as "hh" then "h" and gives
      // "099".
      const bool two = doubled(c);
      const int value = c == u'h' ? hour : c == u'n' ? time.minute() : time.second();
      text += number(value, two);
      i += two ? 2 : 1;
    } else {
      // c is lowercased for matching; the original character keeps its case.
      text += codes.at(i);
      ++i;
    }
  }
  return text;
}

QString ClockFormat::Clock(const QTime& time, bool twentyFourHour, const QString& amText,
                           const QString& pmText) {
  return Format(twentyFourHour ? QStringLiteral("hh:nn:ss") : QStringLiteral("hh:nn:ss ampm"), time, amText,
                pmText);
}

QString ClockFormat::Clock(const QTime& time, bool twentyFourHour) {
  // The system locale is asked for directly, so QLocale::setDefault has no effect here.
  const QLocale locale = QLocale::system();
  return Clock(time, twentyFourHour, locale.amText(), locale.pmText());
}
