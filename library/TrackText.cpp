/*
 * Turns what is typed as a track into the stored text and back. EditedTrackText writes the ". "
 * ending at which ShownTrackText cuts and which TrackNumber reads up to.
 */
#include "library/TrackText.h"

#include <algorithm>

#include "library/TagAccess.h"

namespace {

// A part of a typed track: below 10 it takes a leading "0", so that "7" and
// "07" sort alike.
QString TwoDigits(int number) {
  return (number < 10 ? QStringLiteral("0") : QString()) + QString::number(number);
}

}  // namespace

std::optional<QString> EditedTrackText(const QString& typed) {
  // Nothing tells the caller to keep the old track, which an empty text could not.
  if (typed.isEmpty() || typed == QLatin1String("0")) return std::nullopt;
  QString number = typed;
  QString total = QStringLiteral("0");
  const int slash = typed.indexOf(QLatin1Char('/'));
  if (slash >= 0) {
    number = typed.left(slash);
    total = typed.mid(slash + 1);
  }
  const int n = LeadingNumber(number);
  const int m = LeadingNumber(total);
  // Typed as it is from 10 on ("12" stays "12", "012" stays "012").
  if (n < 10) number = TwoDigits(n);
  // A total from 10 on stays as typed: "7/12" has n = 7 and m = 12 and gives "07/12. ".
  if (m >= 1 && m <= 9) total = TwoDigits(m);
  if (m <= 0) return number + QStringLiteral(". ");
  return number + QLatin1Char('/') + total + QStringLiteral(". ");
}

QString ShownTrackText(const QString& stored) {
  const int dot = stored.indexOf(QLatin1Char('.'));
  return dot < 0 ? stored : stored.left(dot);
}

unsigned TrackNumber(const QString& track) {
  if (track.isEmpty() || track == QLatin1String("0")) return 0;
  int number = 0;
  const int dot = track.indexOf(QLatin1Char('.'));
  if (dot >= 0) number = LeadingNumber(track.left(dot));
  const int slash = track.indexOf(QLatin1Char('/'));
  // Looked at last, so a slash overrides the dot's answer.
  if (slash >= 0) number = LeadingNumber(track.left(slash));
  // A negative number would become a huge unsigned one.
  return unsigned(std::max(0, number));
}
