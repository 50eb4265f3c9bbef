/*
 * Builds small AVI, QuickTime and MPEG headers in memory. Callers join the returned byte arrays in
 * file order, and nested chunks and atoms are built from the inside out, so that sizes can be
 * taken from finished payloads. RIFF numbers are little-endian, QuickTime and MPEG ones
 * big-endian, and MPEG fields that ignore byte borders go through BitWriter. Only WriteFixture
 * touches the disk.
 */
#include "tests/videoheaders/VideoHeaderFixtures.h"

#include <QFile>
#include <QtEndian>
#include <stdexcept>

namespace video_fixtures {

namespace {

// The length is passed explicitly, as QByteArray would otherwise stop at the first zero byte.
QByteArray le32(quint32 value) {
  char bytes[4];
  qToLittleEndian(value, bytes);
  return QByteArray(bytes, 4);
}

QByteArray be16(quint16 value) {
  char bytes[2];
  qToBigEndian(value, bytes);
  return QByteArray(bytes, 2);
}

QByteArray be32(quint32 value) {
  char bytes[4];
  qToBigEndian(value, bytes);
  return QByteArray(bytes, 4);
}

QByteArray be64(quint64 value) {
  char bytes[8];
  qToBigEndian(value, bytes);
  return QByteArray(bytes, 8);
}

// The size counts the payload alone, not the eight bytes of type and size. No pad byte is added,
// so payloads should have even lengths.
QByteArray riffChunk(const QByteArray& type, const QByteArray& payload) {
  return type + le32(quint32(payload.size())) + payload;
}

// MPEG headers pack their fields at any bit; this writes them most significant bit first.
class BitWriter {
 public:
  // Only the low bits of value are written; anything above them is dropped. Put(352, 12) then
  // Put(288, 12), 0x160 and 0x120, give the bytes 16 01 20.
  void Put(quint32 value, int bits) {
    for (int bit = bits - 1; bit >= 0; --bit) {
      current_ = quint8((current_ << 1) | ((value >> bit) & 1));
      if (++used_ == 8) {
        bytes_.append(char(current_));
        current_ = 0;
        used_ = 0;
      }
    }
  }
  QByteArray Bytes() const {
    if (used_ != 0) throw std::logic_error("MPEG fixture fields do not fill whole bytes");
    return bytes_;
  }

 private:
  QByteArray bytes_;
  // Holds the bits not yet in bytes_ at its low end; used_ counts them and stays within 0 to 7
  // between calls.
  quint8 current_ = 0;
  int used_ = 0;
};

const QByteArray kStartPrefix("\x00\x00\x01", 3);

}  // namespace

QByteArray AviFile(const Avi& avi) {
  QByteArray mainHeader = le32(avi.microsecondsPerFrame) + le32(0) + le32(0) + le32(0) +
                          le32(avi.totalFrames) + le32(0) + le32(1) + le32(0) + le32(avi.width) +
                          le32(avi.height);
  // The ten fields above take 40 bytes. A declared 56 adds 16 zeros; a declared 32 cuts nothing,
  // so the stream list starts 8 bytes later than the size says.
  if (avi.mainHeaderBytes > quint32(mainHeader.size()))
    mainHeader += QByteArray(avi.mainHeaderBytes - 40, '\0');
  const QByteArray mainChunk = "avih" + le32(avi.mainHeaderBytes) + mainHeader;
  const QByteArray streamHeader = riffChunk("strh", avi.streamType + avi.handler + QByteArray(48, '\0'));
  const QByteArray streamList = riffChunk("LIST", "strl" + streamHeader);
  const QByteArray headerList = riffChunk("LIST", "hdrl" + mainChunk + streamList);
  return riffChunk("RIFF", "AVI " + headerList);
}

QByteArray Atom(const QByteArray& type, const QByteArray& payload, bool largeSize) {
  // A 32-bit size of 1 announces the 64-bit one. Both count the atom's own header: 8 payload bytes
  // give 16, or 24 in the large form.
  if (largeSize) return be32(1) + type + be64(quint64(payload.size()) + 16) + payload;
  return be32(quint32(payload.size()) + 8) + type + payload;
}

QByteArray MovieHeader(quint32 timeScale, quint32 duration) {
  return Atom("mvhd", QByteArray(12, '\0') + be32(timeScale) + be32(duration) + QByteArray(80, '\0'));
}

QByteArray TrackAtom(const Track& track) {
  // Sizes are 16.16 fixed point, hence the shift: 640 is stored as 0x02800000.
  const QByteArray trackHeader = Atom(
      "tkhd", QByteArray(76, '\0') + be32(quint32(track.width) << 16) + be32(quint32(track.height) << 16));
  const QByteArray handler =
      Atom("hdlr", QByteArray(4, '\0') + track.handlerType + track.subtype + QByteArray(13, '\0'));
  const QByteArray media = Atom("mdia", Atom("mdhd", QByteArray(24, '\0')) + handler);
  return Atom("trak", trackHeader + Atom("edts", QByteArray(4, '\0')) + media);
}

QByteArray QuickTimeFile(quint32 timeScale, quint32 duration, const QList<Track>& tracks, int mediaBytes) {
  QByteArray movie = MovieHeader(timeScale, duration);
  for (const Track& track : tracks) movie += TrackAtom(track);
  return Atom("mdat", QByteArray(mediaBytes, '\0')) + Atom("moov", movie);
}

QByteArray SequenceHeader(const Sequence& sequence) {
  BitWriter bits;
  bits.Put(sequence.width, 12);
  bits.Put(sequence.height, 12);
  bits.Put(1, 4);  // square pixels
  bits.Put(sequence.frameRateCode, 4);
  bits.Put(sequence.bitRateUnits, 18);
  bits.Put(1, 1);    // marker
  bits.Put(20, 10);  // buffer size
  bits.Put(0, 1);    // not constrained
  // This flag is the last but one of 64 bits, so the first matrix straddles bytes, while the
  // second starts on a byte border.
  bits.Put(sequence.intraMatrix, 1);
  for (int i = 0; sequence.intraMatrix && i < 64; ++i) bits.Put(16, 8);
  bits.Put(sequence.nonIntraMatrix, 1);
  for (int i = 0; sequence.nonIntraMatrix && i < 64; ++i) bits.Put(16, 8);
  return kStartPrefix + '\xB3' + bits.Bytes();
}

// The size bits rank above the 12 in the sequence header, so widthHigh 1 adds 4096. The rate is
// multiplied by (numerator + 1) / (denominator + 1).
QByteArray SequenceExtension(quint8 widthHigh, quint8 heightHigh, quint8 rateNumerator,
                             quint8 rateDenominator) {
  BitWriter bits;
  bits.Put(1, 4);     // sequence extension
  bits.Put(0x48, 8);  // main profile, main level
  bits.Put(1, 1);     // progressive
  bits.Put(1, 2);     // 4:2:0
  bits.Put(widthHigh, 2);
  bits.Put(heightHigh, 2);
  bits.Put(0, 12);  // bit rate extension
  bits.Put(1, 1);   // marker
  bits.Put(0, 8);   // buffer size extension
  bits.Put(0, 1);   // low delay
  bits.Put(rateNumerator, 2);
  bits.Put(rateDenominator, 5);
  return kStartPrefix + '\xB5' + bits.Bytes();
}

QByteArray GroupStart() { return kStartPrefix + '\xB8' + QByteArray(4, '\0'); }

QByteArray Mpeg1Pack(quint32 muxRate) {
  BitWriter bits;
  bits.Put(0x2, 4);
  bits.Put(0, 3);  // clock bits 32..30
  bits.Put(1, 1);
  bits.Put(0, 15);
  bits.Put(1, 1);
  bits.Put(0, 15);
  bits.Put(1, 1);
  bits.Put(1, 1);
  // Counted in units of 50 bytes a second: 3528 is 1411.2 kbit/s.
  bits.Put(muxRate, 22);
  bits.Put(1, 1);
  return kStartPrefix + '\xBA' + bits.Bytes();
}

// stuffingBytes must be 0 to 7, as its field has three bits; 8 would be declared as 0 yet written.
QByteArray Mpeg2Pack(quint32 muxRate, int stuffingBytes) {
  BitWriter bits;
  bits.Put(0x1, 2);
  bits.Put(0, 3);
  bits.Put(1, 1);
  bits.Put(0, 15);
  bits.Put(1, 1);
  bits.Put(0, 15);
  bits.Put(1, 1);
  bits.Put(0, 9);  // clock extension
  bits.Put(1, 1);
  bits.Put(muxRate, 22);
  bits.Put(0x3, 2);
  bits.Put(0x1F, 5);  // reserved
  bits.Put(quint32(stuffingBytes), 3);
  return kStartPrefix + '\xBA' + bits.Bytes() + QByteArray(stuffingBytes, '\xFF');
}

QByteArray SystemHeaderPacket() { return kStartPrefix + '\xBB' + be16(6) + QByteArray(6, '\x80'); }

QByteArray VideoPacketStart() { return kStartPrefix + '\xE0' + be16(2000) + QByteArray("\x0F", 1); }

QByteArray CdxaFile(const QByteArray& mpeg) {
  // 36 is the form type plus the 32 zeros, so the MPEG bytes begin at offset 44.
  return "RIFF" + le32(quint32(mpeg.size()) + 36) + "CDXA" + QByteArray(32, '\0') + mpeg;
}

// A totalBytes no larger than bytes changes nothing. The file is closed on return and can be read
// at once.
void WriteFixture(const QString& path, const QByteArray& bytes, qint64 totalBytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write the video fixture");
  // resize leaves a hole, so even gigabytes cost no disk.
  if (totalBytes > bytes.size() && !file.resize(totalBytes))
    throw std::runtime_error("cannot grow the video fixture");
}

}  // namespace video_fixtures
