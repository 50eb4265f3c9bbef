#pragma once
// Checked reads over a random-access device for the video header readers: every
// read and seek stays inside the device's size, so a truncated or lying header
// ends the reading instead of reaching past the end. Reads go through a window
// of the device, as an MPEG stream may be searched byte by byte for gigabytes.

#include <QByteArray>
#include <QtGlobal>
#include <optional>

class QIODevice;

class VideoHeaderStream {
 public:
  // device is open for reading and outlives the stream.
  explicit VideoHeaderStream(QIODevice& device);

  qint64 Size() const { return size_; }
  qint64 Pos() const { return pos_; }

  // False, leaving the position where it was, when offset lies outside the device.
  bool Seek(qint64 offset);
  bool Skip(qint64 count);

  std::optional<quint8> ReadByte();
  std::optional<quint16> ReadBE16();
  std::optional<quint32> ReadBE24();
  std::optional<quint32> ReadBE32();
  std::optional<quint64> ReadBE64();
  std::optional<quint32> ReadLE32();
  // Four bytes as they stand (a chunk or atom type, a codec).
  std::optional<QByteArray> ReadFourCC();
  // Reads four bytes and tells whether they are fourCC.
  bool Expect(const char (&fourCC)[5]);

 private:
  // The count bytes at the position, which moves past them; null past the end.
  const char* take(int count);

  QIODevice& device_;
  qint64 size_;
  qint64 pos_ = 0;
  QByteArray window_;
  qint64 windowStart_ = 0;
};
