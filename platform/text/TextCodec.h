#pragma once
// Decoding and encoding of the program's text files. Files are written as
// UTF-8; readers skip a byte-order mark, take strict UTF-8, and else fall back
// to Windows-1252 so that files written by the old Windows program still read.

#include <QByteArray>
#include <QString>

enum class TextEncoding { Utf8WithBom, Utf8, Windows1252 };

struct DecodedText {
  QString text;
  TextEncoding encoding = TextEncoding::Utf8;
};

namespace TextCodec {

// Windows1252 also when a byte-order mark precedes bytes that are not UTF-8.
DecodedText decode(const QByteArray& bytes);
QString decodeWindows1252(const QByteArray& bytes);
bool isStrictUtf8(const QByteArray& bytes);
QByteArray encodeUtf8(const QString& text, bool withBom);

inline const QByteArray& utf8Bom() {
  static const QByteArray bom("\xEF\xBB\xBF", 3);
  return bom;
}

}  // namespace TextCodec
