/*
 * Works out picture size, frame rate, bit rate and version in one forward pass. A stream that
 * opens with a pack, bare or inside the RIFF wrapper, goes through the pack header, a search for
 * the sequence header, then that header's fields; one that opens with neither is taken to stand at
 * a sequence header already. Each step starts at the byte where the one before stopped, so they
 * must run in this order. The version passes from step to step, and a nonzero bit rate from the
 * pack is kept over the sequence header's.
 */
#include "videoheaders/MpegHeaderReader.h"

#include "videoheaders/VideoHeaderFields.h"
#include "videoheaders/VideoHeaderStream.h"

namespace {

constexpr quint32 kPackStart = 0x000001BA;
constexpr quint32 kSequenceHeader = 0x000001B3;
constexpr quint32 kExtensionStart = 0x000001B5;
constexpr quint32 kFirstVideoPacket = 0x000001E0;
constexpr quint32 kRiff = 0x52494646;  // "RIFF", a VCD's CDXA wrapper
constexpr quint32 kVariableBitRate = 0x3FFFF;
constexpr qint64 kCdxaHeaderBytes = 32;  // between the form type and the first pack
constexpr qint64 kQuantiserMatrixBytes = 64;
// Mux and sequence bit rates count units of 400 bits a second.
constexpr double kKilobitsPerRateUnit = 0.4;
// A program stream's first video packet and sequence header come within its
// first packs; a file without them within this much is searched no further,
// so a broken file of gigabytes does not hold up the song's admission.
constexpr qint64 kSequenceSearchBytes = 16 * 1024 * 1024;

bool hasStartCodePrefix(quint32 code) { return (code >> 8) == 1; }

// Codes 1, 4 and 7 stand for 23.976, 29.97 and 59.94 frames a second and are given as the next
// whole rate; an unlisted code gives 0, which counts as unknown.
quint32 framesPerSecond(quint8 frameRateCode) {
  switch (frameRateCode) {
    case 1:
    case 2:
      return 24;
    case 3:
      return 25;
    case 4:
    case 5:
      return 30;
    case 6:
      return 50;
    case 7:
    case 8:
      return 60;
    default:
      return 0;
  }
}

QString formatName(int version) {
  if (version == 1) return QStringLiteral("MPEG-1");
  if (version == 2) return QStringLiteral("MPEG-2");
  return {};
}

}  // namespace

void MpegHeaderReader::ReadInto(VideoHeaderFields& fields) {
  Version version = 0;
  const std::optional<quint32> firstCode = stream_.ReadBE32();
  if (!firstCode) return;
  if (*firstCode == kPackStart || *firstCode == kRiff) {
    if (*firstCode == kRiff) {
      const bool cdxa = stream_.Skip(4) && stream_.Expect("CDXA");
      if (!cdxa || !stream_.Skip(kCdxaHeaderBytes) || !stream_.ReadBE32()) return;
    }
    version = readPackHeader(fields);
    if (version == 0 || !findSequenceHeader()) {
      fields.format = formatName(version);
      return;
    }
  }
  fields.format = formatName(readSequenceHeader(version, fields));
}

MpegHeaderReader::Version MpegHeaderReader::readPackHeader(VideoHeaderFields& fields) {
  const std::optional<quint8> first = stream_.ReadByte();
  if (!first) return 0;
  Version version = 0;
  qint64 clockBytesLeft = 0;
  int markerBits = 0;  // below the mux rate
  if (*first == 0xFF || (*first >> 4) == 0x2) {
    version = 1;
    clockBytesLeft = 4;
    markerBits = 1;
  } else if ((*first >> 6) == 0x1) {
    version = 2;
    clockBytesLeft = 5;
    markerBits = 2;
  } else {
    return 0;
  }
  if (!stream_.Skip(clockBytesLeft)) return version;
  const std::optional<quint32> rateBytes = stream_.ReadBE24();
  if (!rateBytes) return version;
  // MPEG-1 has one marker bit below the 22-bit rate and MPEG-2 two; the mask drops what lies above
  // it. In MPEG-1, bytes 80 1B 91 shift to 0x400DC8, mask to 3528 and give 1411 kbit/s.
  const quint32 muxRate = (*rateBytes >> markerBits) & 0x3FFFFF;
  fields.bitRateKbps = VideoHeaderFields::RoundHalfUp(muxRate * kKilobitsPerRateUnit);
  if (version == 2) {
    const std::optional<quint8> stuffing = stream_.ReadByte();
    // Stuffing of 0 to 7 bytes ends the pack header; passing it leaves the position on the next
    // start code.
    if (stuffing) stream_.Skip(*stuffing & 0x07);
  }
  return version;
}

bool MpegHeaderReader::shiftToStartCode(quint32& code) {
  // code acts as a four-byte sliding window, so extra zeros do not hide a start code: 00 00 00 01
  // E0 is first 0x00000001, which lacks the prefix, then 0x000001E0.
  while (!hasStartCodePrefix(code)) {
    if (stream_.Pos() >= searchEnd_) return false;
    const std::optional<quint8> byte = stream_.ReadByte();
    if (!byte) return false;
    code = (code << 8) | *byte;
  }
  return true;
}

bool MpegHeaderReader::findSequenceHeader() {
  // Packets before the video are skipped whole by their length.
  searchEnd_ = stream_.Pos() + kSequenceSearchBytes;
  quint32 code = 0;
  for (;;) {
    if (stream_.Pos() >= searchEnd_) return false;
    const std::optional<quint32> next = stream_.ReadBE32();
    if (!next) return false;
    code = *next;
    if (!hasStartCodePrefix(code) && !shiftToStartCode(code)) return false;
    // A pack has no 16-bit length here to skip by, and the first video packet may hold the
    // sequence header, so from either on the bytes are searched one at a time.
    if (code == kPackStart || code == kFirstVideoPacket) break;
    const std::optional<quint16> packetBytes = stream_.ReadBE16();
    if (!packetBytes || !stream_.Skip(*packetBytes)) return false;
  }
  while (code != kSequenceHeader) {
    if (stream_.Pos() >= searchEnd_) return false;
    const std::optional<quint8> byte = stream_.ReadByte();
    if (!byte) return false;
    code = (code << 8) | *byte;
  }
  return true;
}

MpegHeaderReader::Version MpegHeaderReader::readSequenceHeader(Version version, VideoHeaderFields& fields) {
  const std::optional<quint32> size = stream_.ReadBE24();
  if (!size) return version;
  // Two 12-bit halves: 0x1600F0 is 352 by 240.
  fields.width = *size >> 12;
  fields.height = *size & 0xFFF;
  const std::optional<quint8> aspectAndRate = stream_.ReadByte();
  if (!aspectAndRate) return version;
  fields.fps = framesPerSecond(*aspectAndRate & 0x0F);
  // Both branches use up the same three bytes, which keeps the matrix flags next in line.
  if (fields.bitRateKbps == 0) {
    const std::optional<quint32> rateBytes = stream_.ReadBE24();
    if (!rateBytes) return version;
    const quint32 bitRate = *rateBytes >> 6;
    if (bitRate != kVariableBitRate)
      fields.bitRateKbps = VideoHeaderFields::RoundHalfUp(bitRate * kKilobitsPerRateUnit);
  } else if (!stream_.Skip(3)) {
    return version;
  }
  // An MPEG-1 pack already told the version.
  if (version == 1) return version;

  // The load flags sit in the low bits: intra matrix at bit 1; the non-intra flag
  // is bit 0 here, or the last bit of the intra matrix when one follows.
  const std::optional<quint8> flags = stream_.ReadByte();
  if (!flags) return version;
  bool loadNonIntra = *flags & 0x01;
  if (*flags & 0x02) {
    if (!stream_.Skip(kQuantiserMatrixBytes - 1)) return version;
    const std::optional<quint8> lastMatrixByte = stream_.ReadByte();
    if (!lastMatrixByte) return version;
    loadNonIntra = *lastMatrixByte & 0x01;
  }
  if (loadNonIntra && !stream_.Skip(kQuantiserMatrixBytes)) return version;

  const std::optional<quint32> nextCode = stream_.ReadBE32();
  if (!nextCode) return version;
  // An extension right behind the sequence header marks MPEG-2; without one an elementary stream
  // is MPEG-1, while a version known from the pack stands.
  if (*nextCode != kExtensionStart) return version == 0 ? 1 : version;
  if (version == 0) version = 2;
  if (!stream_.Skip(1)) return version;
  const std::optional<quint16> sizeExtensions = stream_.ReadBE16();
  if (!sizeExtensions) return version;
  // The two extra bits go above the 12 read earlier, so a value of 1 adds 4096.
  fields.width |= ((*sizeExtensions >> 7) & 0x3) << 12;
  fields.height |= ((*sizeExtensions >> 5) & 0x3) << 12;
  if (!stream_.Skip(2)) return version;
  const std::optional<quint8> rateExtension = stream_.ReadByte();
  if (!rateExtension) return version;
  const quint32 numerator = ((*rateExtension >> 5) & 0x3) + 1;
  const quint32 denominator = (*rateExtension & 0x1F) + 1;
  // The ratio applies to the already rounded rate: 30 with a rateExtension of 0x20 gives 30 * 2 /
  // 1 = 60.
  fields.fps = VideoHeaderFields::RoundHalfUp(double(fields.fps) * numerator / denominator);
  return version;
}
