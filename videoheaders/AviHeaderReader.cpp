#include "videoheaders/AviHeaderReader.h"

#include "videoheaders/VideoHeaderFields.h"
#include "videoheaders/VideoHeaderStream.h"

namespace {

// The main header fields read here, microseconds per frame up to the height.
constexpr quint32 kMainHeaderBytes = 40;
constexpr qint64 kHeaderListOffset = 12;  // after "RIFF", its size and "AVI "

}  // namespace

void AviHeaderReader::ReadInto(VideoHeaderFields& fields) {
  fields.format = QStringLiteral("AVI");
  readMainHeader(fields);
  if (mainHeaderComplete_) readFirstStreamCodec(fields);
}

void AviHeaderReader::readMainHeader(VideoHeaderFields& fields) {
  if (!stream_.Seek(kHeaderListOffset) || !stream_.Expect("LIST") || !stream_.Skip(4) ||
      !stream_.Expect("hdrl") || !stream_.Expect("avih"))
    return;
  const std::optional<quint32> headerBytes = stream_.ReadLE32();
  const std::optional<quint32> microsecondsPerFrame = stream_.ReadLE32();
  if (!headerBytes || !microsecondsPerFrame) return;
  const quint32 frameTime = *microsecondsPerFrame;
  if (frameTime != 0) fields.fps = VideoHeaderFields::RoundHalfUp(1000000.0 / frameTime);

  if (!stream_.Skip(12)) return;
  const std::optional<quint32> totalFrames = stream_.ReadLE32();
  if (!totalFrames) return;
  if (fields.fps != 0)
    fields.durationMs = VideoHeaderFields::RoundHalfUp(double(*totalFrames) * 1000 / fields.fps);
  else if (frameTime != 0)  // frames so long that the rate rounds to 0 a second
    fields.durationMs = VideoHeaderFields::RoundHalfUp(double(*totalFrames) * frameTime / 1000);

  if (!stream_.Skip(12)) return;
  const std::optional<quint32> width = stream_.ReadLE32();
  if (!width) return;
  fields.width = *width;
  const std::optional<quint32> height = stream_.ReadLE32();
  if (!height) return;
  fields.height = *height;

  // A main header shorter than the fields just read leaves no stream list to find after it.
  if (*headerBytes < kMainHeaderBytes || !stream_.Skip(qint64(*headerBytes) - kMainHeaderBytes)) return;
  mainHeaderComplete_ = true;
}

void AviHeaderReader::readFirstStreamCodec(VideoHeaderFields& fields) {
  if (!stream_.Expect("LIST") || !stream_.Skip(4) || !stream_.Expect("strl") || !stream_.Expect("strh") ||
      !stream_.Skip(4) || !stream_.Expect("vids"))
    return;
  const std::optional<QByteArray> handler = stream_.ReadFourCC();
  if (!handler) return;
  // A handler padded with zero bytes names fewer than four characters.
  QByteArray name = *handler;
  while (name.endsWith('\0')) name.chop(1);
  fields.codec = QString::fromLatin1(name);
}
