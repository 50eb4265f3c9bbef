#include "platform/text/TextCodec.h"

#include <QStringDecoder>

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; unassigned codes map to themselves.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

namespace TextCodec {

QString decodeWindows1252(const QByteArray& bytes) {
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
  const QString ignored = decoder(bytes);
  return !decoder.hasError();
}

DecodedText decode(const QByteArray& bytes) {
  const bool bom = bytes.startsWith(utf8Bom());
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
