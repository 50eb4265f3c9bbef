/*
 * Serves small typed reads from a 64 KiB window over the device. They all go through take, which
 * checks the remaining size, refills the window when needed and advances the position. Seek and
 * Skip only move the position, so the device itself is not touched before the next read. The size
 * is taken once, at construction.
 */
#include "videoheaders/VideoHeaderStream.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// Large enough that searching a stream costs a read per 64 KiB, small enough to be nothing in memory.
constexpr qint64 kWindowBytes = 64 * 1024;

}  // namespace

VideoHeaderStream::VideoHeaderStream(QIODevice& device) : device_(device), size_(device.size()) {}

bool VideoHeaderStream::Seek(qint64 offset) {
  if (offset < 0 || offset > size_) return false;
  pos_ = offset;
  return true;
}

bool VideoHeaderStream::Skip(qint64 count) {
  // Compared against what is left, so a huge count cannot overflow the sum.
  if (count < 0 || count > size_ - pos_) return false;
  pos_ += count;
  return true;
}

// The pointer leads into the window and holds only until the next refill, so callers convert,
// compare or copy the bytes at once. A null return leaves the position unchanged.
const char* VideoHeaderStream::take(int count) {
  if (count > size_ - pos_) return nullptr;
  const qint64 offsetInWindow = pos_ - windowStart_;
  // A request that straddles the window's end reloads from the position: with 65536 bytes held
  // from 0, four bytes at 65534 start a new window there.
  if (offsetInWindow < 0 || offsetInWindow + count > window_.size()) {
    if (!device_.seek(pos_)) return nullptr;
    window_ = device_.read(qMin(qMax<qint64>(count, kWindowBytes), size_ - pos_));
    windowStart_ = pos_;
    if (window_.size() < count) return nullptr;
  }
  const char* bytes = window_.constData() + (pos_ - windowStart_);
  pos_ += count;
  return bytes;
}

std::optional<quint8> VideoHeaderStream::ReadByte() {
  const char* byte = take(1);
  if (!byte) return std::nullopt;
  return quint8(*byte);
}

std::optional<quint16> VideoHeaderStream::ReadBE16() {
  const char* bytes = take(2);
  if (!bytes) return std::nullopt;
  return qFromBigEndian<quint16>(bytes);
}

std::optional<quint32> VideoHeaderStream::ReadBE24() {
  const auto* bytes = reinterpret_cast<const uchar*>(take(3));
  if (!bytes) return std::nullopt;
  return (quint32(bytes[0]) << 16) | (quint32(bytes[1]) << 8) | quint32(bytes[2]);
}

std::optional<quint32> VideoHeaderStream::ReadBE32() {
  const char* bytes = take(4);
  if (!bytes) return std::nullopt;
  return qFromBigEndian<quint32>(bytes);
}

std::optional<quint64> VideoHeaderStream::ReadBE64() {
  const char* bytes = take(8);
  if (!bytes) return std::nullopt;
  return qFromBigEndian<quint64>(bytes);
}

std::optional<quint32> VideoHeaderStream::ReadLE32() {
  const char* bytes = take(4);
  if (!bytes) return std::nullopt;
  return qFromLittleEndian<quint32>(bytes);
}

std::optional<QByteArray> VideoHeaderStream::ReadFourCC() {
  const char* bytes = take(4);
  if (!bytes) return std::nullopt;
  return QByteArray(bytes, 4);
}

// The array size 5 counts the literal's closing zero. A mismatch still moves past the four bytes.
bool VideoHeaderStream::Expect(const char (&fourCC)[5]) {
  const char* bytes = take(4);
  return bytes && QByteArrayView(bytes, 4) == QByteArrayView(fourCC, 4);
}
