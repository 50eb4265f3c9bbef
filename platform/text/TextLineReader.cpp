/*
 * Chooses the decoding once, in the constructor; after that Next moves one offset, at_, through
 * either the decoded text or the raw bytes. At the end Next leaves line and the count as they
 * were.
 */
#include "platform/text/TextLineReader.h"

#include "platform/text/TextCodec.h"
#include "platform/text/TextLines.h"

TextLineReader::TextLineReader(const QByteArray& bytes) : bytes_(bytes) {
  if (TextCodec::startsWithUtf16Bom(bytes_)) {
    utf16_ = true;
    utf16Text_ = TextCodec::decodeUtf16(bytes_);
  } else if (bytes_.startsWith(TextCodec::utf8Bom())) {
    at_ = TextCodec::utf8Bom().size();
  }
}

bool TextLineReader::Next(QString& line) {
  qsizetype next = 0;
  if (utf16_) {
    // A last line without an end puts at_ one past the size ("ab" gives 3), hence >= and not ==.
    if (at_ >= utf16Text_.size()) return false;
    const qsizetype end = TextLines::lineEnd(QStringView(utf16Text_), at_, &next);
    line = utf16Text_.sliced(at_, end - at_);
  } else {
    if (at_ >= bytes_.size()) return false;
    const qsizetype end = TextLines::lineEnd(QByteArrayView(bytes_), at_, &next);
    line = TextCodec::decodeLine(QByteArrayView(bytes_).sliced(at_, end - at_));
  }
  at_ = next;
  ++lineNumber_;
  return true;
}
