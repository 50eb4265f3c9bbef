/*
 * Builds a row's two texts by adding the parts the options ask for to the caption or to each
 * other.
 */
#include "controls/SongRowText.h"

#include "controls/PlayCountIndex.h"

QString SongRowText::Title(const QString& caption, const TSong& song, const Options& options) {
  QString text = caption;
  if (options.grouped && options.sourceVarious) text = song.GetArtist() + QStringLiteral(" - ") + text;
  // Prepended last, so the track text also stands before the artist.
  if (options.showTrackNumbers) text = song.GetTrack() + text;
  return text;
}

QString SongRowText::Duration(int seconds) {
  // The width of 2 pads but never cuts: 75 seconds give "01:15", 6000 give "100:00".
  return QStringLiteral("%1:%2")
      .arg(seconds / 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString SongRowText::Detail(const TSong& song, const Options& options, PlayCountIndex* counts) {
  QString text;
  if (options.showRatings) {
    text = QStringLiteral("Duration: ") + Duration(song.GetDuration()) + QStringLiteral("   Year: ") +
           song.GetShownYear();
  }
  if (options.showPlayCount && counts != nullptr && counts->GetList() != nullptr) {
    // Separates the count from the year; without ratings the count opens the line.
    if (options.showRatings) text += QStringLiteral("   ");
    text += QStringLiteral("Play count: ") + QString::number(counts->CountOf(song.GetFileName()));
  }
  if (options.showRatings) text += QStringLiteral("   Genre: ") + song.GetGenre();
  return text;
}
