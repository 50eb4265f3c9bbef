/*
 * Cuts freedb replies into words and lines and turns their bytes into text, without keeping state
 * between calls.
 */
#include "network/ripper/FreedbText.h"

#include <QStringDecoder>

#include "platform/text/TextCodec.h"

namespace FreedbText {

QStringList SplitWords(QStringView text) {
  QStringList words;
  QString word;
  bool inWord = false;
  bool quoted = false;
  for (const QChar c : text) {
    // A quote toggles grouping and is dropped itself: a "b c"d gives the words a and b cd. It also
    // opens a word, so a bare pair of quotes yields an empty one.
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == QLatin1Char(' ') || c.unicode() < 0x20)) {
      if (inWord) words.append(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.append(word);
  return words;
}

QStringList LinesAfterFirst(const QString& reply) {
  QStringList lines;
  const QLatin1String crLf("\r\n");
  qsizetype end = reply.indexOf(crLf);
  // Without a properly ended first line there is no list at all.
  if (end < 0 || end > kLineLimit) return lines;
  qsizetype position = end + 2;
  while (true) {
    end = reply.indexOf(crLf, position);
    if (end < 0 || end - position > kLineLimit) return lines;
    lines.append(reply.mid(position, end - position));
    position = end + 2;
  }
}

QString Decode(const QByteArray& body, const QString& contentType) {
  const qsizetype charsetAt = contentType.indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
  if (charsetAt >= 0) {
    QString charset = contentType.mid(charsetAt + 8).section(QLatin1Char(';'), 0, 0).trimmed();
    charset.remove(QLatin1Char('"'));
    // A charset name the decoder does not know leaves it invalid, and the general decoding below
    // takes over.
    QStringDecoder decoder(charset.toLatin1().constData());
    if (decoder.isValid()) return decoder.decode(body);
  }
  return TextCodec::decode(body).text;
}

}  // namespace FreedbText
