#pragma once
// Pictures that claim far more pixels than their bytes suggest, and the ID3v2
// tag that carries one inside an MP3, for the tests that prove no reader
// decodes such a picture whole. Also the process's peak memory around a piece
// of work. Header-only, like AudioFixtures.h.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <array>

namespace fixtures {

inline quint32 pngCrc(const QByteArray& bytes) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 crc = 0xFFFFFFFFu;
  for (char b : bytes) crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

inline void appendBig32(QByteArray& out, quint32 value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.append(char((value >> shift) & 0xFF));
}

inline void appendPngChunk(QByteArray& out, const char* type, const QByteArray& data) {
  appendBig32(out, quint32(data.size()));
  const QByteArray typed = QByteArray(type) + data;
  out.append(typed);
  appendBig32(out, pngCrc(typed));
}

// A side x side PNG of one colour: one bit a pixel and a one-entry palette,
// so 16,000 x 16,000 is some 31 KB of file but 256 MB once decoded to a
// byte a pixel.
inline QByteArray makeSolidPng(int side) {
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  appendBig32(header, quint32(side));
  appendBig32(header, quint32(side));
  header.append(char(1));  // bit depth
  header.append(char(3));  // colour type: palette
  header.append(QByteArray(3, '\0'));  // deflate, adaptive filters, no interlace
  appendPngChunk(png, "IHDR", header);
  appendPngChunk(png, "PLTE", QByteArray("\x20\x60\xA0", 3));
  const qsizetype rowBytes = 1 + (side + 7) / 8;  // filter byte + pixels
  // qCompress puts the uncompressed length before the zlib stream PNG wants.
  const QByteArray compressed = qCompress(QByteArray(rowBytes * side, '\0'), 9).mid(4);
  appendPngChunk(png, "IDAT", compressed);
  appendPngChunk(png, "IEND", QByteArray());
  return png;
}

// An ID3v2.3 tag holding picture as the front cover (APIC, type 3), to put
// before an MP3's frames.
inline QByteArray makeId3PictureTag(const QByteArray& picture, const QByteArray& mimeType) {
  QByteArray frame;
  frame.append(char(0));  // text encoding: Latin-1
  frame.append(mimeType).append(char(0));
  frame.append(char(3));  // front cover
  frame.append(char(0));  // empty description
  frame.append(picture);
  QByteArray body("APIC");
  appendBig32(body, quint32(frame.size()));
  body.append(QByteArray(2, '\0'));  // frame flags
  body.append(frame);
  QByteArray tag("ID3\x03\x00\x00", 6);
  const quint32 size = quint32(body.size());
  for (int shift = 21; shift >= 0; shift -= 7) tag.append(char((size >> shift) & 0x7F));  // sync-safe
  tag.append(body);
  return tag;
}

// The process's resident-memory figures in KiB from /proc/self/status, -1 when missing.
inline qint64 statusKiB(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith(field)) continue;
    return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
  }
  return -1;
}

// How far work raised the process's resident memory above what it held when
// work began, in bytes: the peak is reset first (Linux 4.0 and later), so
// what was freed before counts for nothing. -1 when the peak cannot be reset.
template <typename Work>
qint64 peakGrowthBytes(Work&& work) {
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return -1;
  reset.close();
  const qint64 before = statusKiB("VmRSS:");
  work();
  const qint64 peak = statusKiB("VmHWM:");
  if (before < 0 || peak < 0) return -1;
  // The kernel sums each thread's resident pages into the totals only now and
  // then, so the peak may read a few pages below the earlier resident size:
  // that skew is no growth.
  return std::max<qint64>(0, peak - before) * 1024;
}

}  // namespace fixtures
