/*
 * Turns file bytes into text by trying the strict readings first and Windows-1252, which accepts
 * every byte, last. In decode() a UTF-16 mark settles the choice; otherwise one invalid UTF-8
 * sequence sends the whole body to Windows-1252. decodeLine() chooses for each line by itself, so
 * two lines of one file may be read differently.
 */
#include "platform/text/TextCodec.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; unassigned codes map to themselves.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

namespace TextCodec {

QString decodeWindows1252(QByteArrayView bytes) {
  // Each byte becomes exactly one UTF-16 unit, so the loop fills the whole buffer: 0x80 takes
  // table entry 0, U+20AC, while 0xE9 stays U+00E9.
  QString text(bytes.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    *out++ = (byte >= 0x80 && byte <= 0x9F) ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
  }
  return text;
}

bool isStrictUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  // The decoder converts only when its result becomes a QString, so this must happen before
  // hasError() is asked.
  const QString ignored = decoder(bytes);
  return !decoder.hasError();
}

QString decodeLine(QByteArrayView bytes) {
  // Most lines are ASCII, which both encodings read alike.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes);
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = decoder(bytes);
  return decoder.hasError() ? decodeWindows1252(bytes) : text;
}

bool startsWithUtf16Bom(QByteArrayView bytes) {
  return bytes.startsWith(QByteArrayView("\xFF\xFE", 2)) || bytes.startsWith(QByteArrayView("\xFE\xFF", 2));
}

QString decodeUtf16(QByteArrayView bytesWithBom) {
  // Expects a mark to be present: anything but FE FF is taken as little endian, and sliced(2)
  // needs two bytes.
  const bool bigEndian = bytesWithBom.startsWith(QByteArrayView("\xFE\xFF", 2));
  QStringDecoder decoder(bigEndian ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                         QStringConverter::Flag::Stateless);
  QString text = decoder(bytesWithBom.sliced(2));
  // D83D DE00 is a pair and is stepped over whole; in D83D 0041 only the first unit is replaced.
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (text[i].isSurrogate()) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
  return text;
}

DecodedText decode(const QByteArray& bytes) {
  if (startsWithUtf16Bom(bytes)) return {decodeUtf16(bytes), TextEncoding::Utf16};
  const bool bom = bytes.startsWith(utf8Bom());
  // Without this cut, the Windows-1252 fallback would turn the mark into three stray characters.
  const QByteArray body = bom ? bytes.mid(utf8Bom().size()) : bytes;
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
  QString text = decoder(body);
  if (!decoder.hasError()) return {std::move(text), bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};
  // Old editors put a BOM in front of 8-bit text; the mark does not make it UTF-8.
  return {decodeWindows1252(body), TextEncoding::Windows1252};
}

QByteArray encodeUtf8(const QString& text, bool withBom) {
  QByteArray bytes = text.toUtf8();
  if (withBom) bytes.prepend(utf8Bom());
  return bytes;
}

}  // namespace TextCodec
