/*
 * Turns the numbers the container readers gather into tags, with 0 and empty text standing for
 * unknown throughout. The file size can supply a missing bit rate or duration, so that step has to
 * come before the tags are built.
 */
#include "videoheaders/VideoHeaderFields.h"

#include <cmath>

quint32 VideoHeaderFields::RoundHalfUp(double x) {
  const double rounded = std::floor(x + 0.5);
  if (!std::isfinite(rounded)) return 0;
  // Only the low 32 bits are kept, as an unsigned 32-bit store of the value would keep them.
  constexpr double kTwoTo32 = 4294967296.0;
  // fmod keeps the sign, so -1 gets 2^32 added and becomes 4294967295.
  double low = std::fmod(rounded, kTwoTo32);
  if (low < 0) low += kTwoTo32;
  return quint32(low);
}

void VideoHeaderFields::FillFromFileSize(qint64 fileSizeBytes) {
  const double size = double(fileSizeBytes);
  // The tests also keep zero out of the divisor. 5,000,000 bytes over 40,000 ms give 125 * 8 =
  // 1000 kbit/s.
  if (bitRateKbps == 0 && durationMs != 0)
    bitRateKbps = RoundHalfUp(size / durationMs * 8);
  else if (durationMs == 0 && bitRateKbps != 0)
    durationMs = RoundHalfUp(size / bitRateKbps * 8);
}

bool VideoHeaderFields::IsEmpty() const {
  return format.isEmpty() && width == 0 && height == 0 && fps == 0 && durationMs == 0 && bitRateKbps == 0 &&
         codec.isEmpty();
}

TVideoTagList VideoHeaderFields::ToTags() const {
  TVideoTagList tags;
  const auto addText = [&tags](const char* key, const QString& value) {
    if (!value.isEmpty()) tags.append({QString::fromLatin1(key), value});
  };
  const auto addNumber = [&tags](const char* key, quint32 value) {
    if (value != 0) tags.append({QString::fromLatin1(key), QString::asprintf("%u", value)});
  };
  addText("tag.video.format", format);
  addNumber("tag.video.width", width);
  addNumber("tag.video.height", height);
  addNumber("tag.video.fps", fps);
  addNumber("tag.video.duration", durationMs);
  addNumber("tag.video.bitrate", bitRateKbps);
  addText("tag.video.codec", codec);
  return tags;
}
