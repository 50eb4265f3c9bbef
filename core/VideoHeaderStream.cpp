/*
 * Reads numbers and four-character codes from a device, reporting failure as an empty optional or
 * false. Multi-byte reads go through readExactly, which checks what is left first. The position is
 * the device's own, so moving the device elsewhere moves this stream too.
 */
#include "core/VideoHeaderStream.h"

#include <QIODevice>
#include <QtEndian>

// The size is taken once; data added to the device later stays out of reach.
VideoHeaderStream::VideoHeaderStream(QIODevice& device) : device_(device), size_(device.size()) {}

qint64 VideoHeaderStream::Pos() const { return device_.pos(); }

bool VideoHeaderStream::Seek(qint64 offset) {
  // The end itself is a valid target; a read from there returns nothing.
  if (offset < 0 || offset > size_) return false;
  return device_.seek(offset);
}

bool VideoHeaderStream::Skip(qint64 count) {
  // Compared against what is left, so a huge count cannot overflow the sum.
  if (count < 0 || count > size_ - Pos()) return false;
  return device_.seek(Pos() + count);
}

std::optional<QByteArray> VideoHeaderStream::readExactly(int count) {
  // Refusing before the read leaves the position unchanged and allocates nothing for an oversized
  // count.
  if (count > size_ - Pos()) return std::nullopt;
  QByteArray bytes = device_.read(count);
  if (bytes.size() != count) return std::nullopt;
  return bytes;
}

std::optional<quint8> VideoHeaderStream::ReadByte() {
  char byte = 0;
  if (Pos() >= size_ || !device_.getChar(&byte)) return std::nullopt;
  return quint8(byte);
}

std::optional<quint16> VideoHeaderStream::ReadBE16() {
  const std::optional<QByteArray> bytes = readExactly(2);
  if (!bytes) return std::nullopt;
  return qFromBigEndian<quint16>(bytes->constData());
}

std::optional<quint32> VideoHeaderStream::ReadBE24() {
  const std::optional<QByteArray> bytes = readExactly(3);
  if (!bytes) return std::nullopt;
  const auto* b = reinterpret_cast<const uchar*>(bytes->constData());
  // Bytes 01 02 03 give 0x010203, which is 66051.
  return (quint32(b[0]) << 16) | (quint32(b[1]) << 8) | quint32(b[2]);
}

std::optional<quint32> VideoHeaderStream::ReadBE32() {
  const std::optional<QByteArray> bytes = readExactly(4);
  if (!bytes) return std::nullopt;
  return qFromBigEndian<quint32>(bytes->constData());
}

std::optional<quint64> VideoHeaderStream::ReadBE64() {
  const std::optional<QByteArray> bytes = readExactly(8);
  if (!bytes) return std::nullopt;
  return qFromBigEndian<quint64>(bytes->constData());
}

std::optional<quint32> VideoHeaderStream::ReadLE32() {
  const std::optional<QByteArray> bytes = readExactly(4);
  if (!bytes) return std::nullopt;
  return qFromLittleEndian<quint32>(bytes->constData());
}

std::optional<QByteArray> VideoHeaderStream::ReadFourCC() { return readExactly(4); }

// Takes a four-letter literal plus its terminator. The four bytes are consumed even when they
// differ.
bool VideoHeaderStream::Expect(const char (&fourCC)[5]) {
  const std::optional<QByteArray> bytes = readExactly(4);
  return bytes && *bytes == QByteArrayView(fourCC, 4);
}
