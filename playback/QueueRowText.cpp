/*
 * Builds a queue row's strings from a song and the row's options. Of chooses which lines a row
 * gets and leaves the rest empty; the other functions each format one piece and keep no state.
 * Labels and Values are separate multi-line texts drawn side by side, so both must keep the same
 * lines in the same order.
 */
#include "playback/QueueRowText.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace {

// Pads but never cuts: 7 gives "07", 125 gives "125".
QString twoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

QueueRowText::Texts QueueRowText::Of(const TSong& song, const Options& options, const QString& playCount) {
  Texts texts;
  texts.caption = Caption(song, options.nowPlaying, options.index);
  // Compact wins over the detail options: such a row gets no labels, values or time.
  if (options.compact) {
    texts.compactLine = CompactLine(song);
    return texts;
  }
  if (!options.ratings && !options.playCount) return texts;
  texts.labels = Labels(options.ratings, options.playCount);
  texts.values = Values(song, options.ratings, options.playCount, playCount);
  if (options.ratings)
    texts.time = MinutesSeconds(options.nowPlaying ? options.secondsLeft : song.GetDuration());
  return texts;
}

QString QueueRowText::Caption(const TSong& song, bool nowPlaying, int index) {
  if (nowPlaying) return song.GetTitle();
  return QString::number(index + 1) + QStringLiteral(") ") + song.GetTitle();
}

QString QueueRowText::CompactLine(const TSong& song) {
  return song.GetArtist() + QStringLiteral(" [") + MinutesSeconds(song.GetDuration()) + QLatin1Char(']');
}

// Negative input counts as 0. 3725 gives "62:05".
QString QueueRowText::MinutesSeconds(int seconds) {
  seconds = std::max(0, seconds);
  return twoDigits(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
}

// 3725 gives "01:02:05": 1 hour, 62 % 60 = 2 minutes, 5 seconds.
QString QueueRowText::Total(int seconds) {
  seconds = std::max(0, seconds);
  return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':') +
         twoDigits(seconds % 60);
}

QString QueueRowText::Labels(bool ratings, bool playCount) {
  QString labels;
  if (ratings) labels = QStringLiteral("Genre :\nYear :");
  if (playCount) {
    if (ratings) labels += QLatin1Char('\n');
    labels += QStringLiteral("Play count :");
  }
  return labels;
}

QString QueueRowText::Values(const TSong& song, bool ratings, bool playCountShown, const QString& playCount) {
  QString values;
  // The line break stays even when the genre is empty, which keeps the year beside its label.
  if (ratings) values = song.GetGenre() + QLatin1Char('\n') + song.GetShownYear();
  if (playCountShown) {
    if (ratings) values += QLatin1Char('\n');
    values += playCount;
  }
  return values;
}

QString QueueRowText::PlayCount(bool found, const QString& stored) {
  if (!found) return QStringLiteral("-");
  bool number = false;
  // Blank, non-numeric or overflowing text fails the conversion and gives "-"; " 007 " gives "7".
  const int count = stored.trimmed().toInt(&number);
  return number ? QString::number(count) : QStringLiteral("-");
}

int QueueRowText::ValueColumn(const QString& labels, const QFontMetrics& metrics, int labelX, int valueX) {
  int widest = 0;
  for (const QString& label : labels.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(label));
  // The second labelX is the gap after the labels. With labelX 10 and widest 80, a valueX of 90
  // becomes 100, while 120 stays.
  return std::max(valueX, labelX + widest + labelX);
}
