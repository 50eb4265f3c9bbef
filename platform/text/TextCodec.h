#pragma once
// Decoding and encoding of the program's text files. Files are written as
// UTF-8; readers decode UTF-16 after its byte-order mark, skip a UTF-8 mark,
// take strict UTF-8, and else fall back to Windows-1252 so that files written
// by the old Windows program still read.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

enum class TextEncoding { Utf8WithBom, Utf8, Windows1252, Utf16 };

struct DecodedText {
  QString text;
  TextEncoding encoding = TextEncoding::Utf8;
};

namespace TextCodec {

// Windows1252 also when a byte-order mark precedes bytes that are not UTF-8.
DecodedText decode(const QByteArray& bytes);
QString decodeWindows1252(QByteArrayView bytes);
bool isStrictUtf8(const QByteArray& bytes);
// One line of a line-based file: strict UTF-8, else Windows-1252.
QString decodeLine(QByteArrayView bytes);
// True when bytes begin with a UTF-16 byte-order mark, little or big endian.
bool startsWithUtf16Bom(QByteArrayView bytes);
// The text after a UTF-16 byte-order mark; a unit that is half of no pair
// (broken or odd-sized text) becomes U+FFFD.
QString decodeUtf16(QByteArrayView bytesWithBom);
QByteArray encodeUtf8(const QString& text, bool withBom);

inline const QByteArray& utf8Bom() {
  static const QByteArray bom("\xEF\xBB\xBF", 3);
  return bom;
}

}  // namespace TextCodec
