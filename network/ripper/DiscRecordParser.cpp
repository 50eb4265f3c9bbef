/*
 * Turns the text of a freedb disc record into track titles, artist, album, genre and year. Parse
 * cuts the text into lines and picks a handler by each line's prefix. Titles and the disc title
 * may be spread over several lines, so their handlers add to what earlier lines left in the
 * fields.
 */
#include "network/ripper/DiscRecordParser.h"

#include "network/ripper/FreedbText.h"
#include "platform/log/Log.h"

namespace {

// The record's lines, LF ended; a line without an LF within the limit is the last, cut short.
QStringList recordLines(const QString& text) {
  QStringList lines;
  qsizetype position = 0;
  while (position < text.size()) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'), position);
    // An overlong line ends the list even when more lines follow it. A record that ends in LF gets
    // no empty last line.
    if (end < 0 || end - position > FreedbText::kLineLimit) {
      lines.append(text.mid(position, FreedbText::kLineLimit - 1));
      break;
    }
    lines.append(text.mid(position, end - position));
    position = end + 1;
  }
  return lines;
}

}  // namespace

DiscRecordFields DiscRecordParser::Parse(const QString& record) const {
  DiscRecordFields fields;
  QString text = record;
  text.remove(QLatin1Char('\r'));
  const QStringList lines = recordLines(text);
  // No row is filled yet; titleLine moves this on by reference, which is how it recognises a
  // continued title.
  int lastRow = -1;
  // The first two lines are the status or key line and the xmcd header comment.
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    const QString value = equals < 0 ? QString() : line.mid(equals + 1);
    if (line.startsWith(QLatin1String("TTITLE"))) {
      titleLine(line, value, fields, lastRow);
    } else if (line.startsWith(QLatin1String("DTITLE"))) {
      discTitleLine(value, fields);
    } else if (line.startsWith(QLatin1String("DGENRE"))) {
      fields.genre = value;
    } else if (line.startsWith(QLatin1String("DYEAR"))) {
      fields.year = value;
    }
  }
  return fields;
}

void DiscRecordParser::titleLine(const QString& line, const QString& value, DiscRecordFields& fields,
                                 int& lastRow) const {
  // TTITLE is six characters long, so TTITLE5= has its "=" at index 7 and one digit, while
  // TTITLE12= has it at 8 and two.
  const int digits = line.indexOf(QLatin1Char('=')) == 7 ? 1 : 2;
  bool decimal = false;
  const QString numberText = line.mid(6, digits);
  const int number = numberText.size() == digits ? numberText.toInt(&decimal) : 0;
  // toInt accepts a sign, so -1 and +1 need their own tests.
  if (!decimal || number < 0 || numberText.startsWith(QLatin1Char('+'))) {
    Log::message(QStringLiteral("Ripper->HandleDiscReply: Skipping <%1>: no track number").arg(line));
    return;
  }
  if (number >= trackRows_) {
    Log::message(QStringLiteral("Ripper->HandleDiscReply: Skipping <%1>: the disc has %2 tracks")
                     .arg(line)
                     .arg(trackRows_));
    return;
  }
  // A repeated number continues the title: TTITLE0=Long followed by TTITLE0=Name makes row 0 end
  // in "Long Name".
  if (number == lastRow && fields.titles.contains(lastRow)) {
    fields.titles[lastRow] += QLatin1Char(' ') + value;
    return;
  }
  if (lastRow + 1 >= trackRows_) {
    Log::message(QStringLiteral("Ripper->HandleDiscReply: Skipping <%1>: no row left").arg(line));
    return;
  }
  // The record counts tracks from 0, so number 4 is shown as "05. ".
  const QString prefix =
      applyTrackNumbers_ ? QStringLiteral("%1. ").arg(number + 1, 2, 10, QLatin1Char('0')) : QString();
  ++lastRow;
  fields.titles[lastRow] = prefix + value;
}

void DiscRecordParser::discTitleLine(const QString& value, DiscRecordFields& fields) {
  const QLatin1String separator(" / ");
  const qsizetype split = value.indexOf(separator);
  if (split < 0 && fields.artist.isEmpty()) {
    fields.artist = value;
  } else if (fields.album.isEmpty()) {
    // With no artist yet the separator must have been found, as the first branch took the other
    // case. "Artist / Album" splits at 6 and the album begins at 9.
    if (fields.artist.isEmpty()) {
      fields.artist = value.left(split);
      fields.album = value.mid(split + separator.size());
    } else {
      fields.artist += value;
    }
  } else {
    fields.album += value;
  }
}
