/*
 * Picks a container reader from the first 12 bytes and turns what it finds into tags. The path
 * overload opens the file and hands it to the device overload, which lets one reader fill the
 * fields, completes them from the file size and only then converts them. An unrecognised signature
 * or fields that stay empty give no tags.
 */
#include "videoheaders/VideoHeaderReader.h"

#include <QFile>
#include <QFileInfo>

#include "videoheaders/AviHeaderReader.h"
#include "videoheaders/MpegHeaderReader.h"
#include "videoheaders/QuickTimeHeaderReader.h"
#include "videoheaders/VideoHeaderFields.h"
#include "videoheaders/VideoHeaderStream.h"

namespace {

enum class Container { Unknown, Avi, QuickTime, Mpeg };

constexpr int kSignatureBytes = 12;

Container detect(const QByteArray& head) {
  if (head.size() < kSignatureBytes) return Container::Unknown;
  const QByteArrayView bytes(head);
  const QByteArrayView riff = bytes.first(4);
  const QByteArrayView form = bytes.sliced(8, 4);
  if (riff == "RIFF" && form == "AVI ") return Container::Avi;
  const QByteArrayView firstAtomType = bytes.sliced(4, 4);
  if (firstAtomType == "moov" || firstAtomType == "mdat") return Container::QuickTime;
  // The lengths are given because these literals begin with zero bytes, where a plain string would
  // end.
  if (riff == QByteArrayView("\x00\x00\x01\xB3", 4) || riff == QByteArrayView("\x00\x00\x01\xBA", 4) ||
      (riff == "RIFF" && form == "CDXA"))
    return Container::Mpeg;
  return Container::Unknown;
}

}  // namespace

std::optional<TVideoTagList> VideoHeaderReader::Read(const QString& path) const {
  // Only regular files: a device or a pipe could block or never end.
  if (!QFileInfo(path).isFile()) return std::nullopt;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return Read(file);
}

std::optional<TVideoTagList> VideoHeaderReader::Read(QIODevice& device) const {
  if (!device.isReadable() || device.isSequential() || !device.seek(0)) return std::nullopt;
  const Container container = detect(device.read(kSignatureBytes));
  if (container == Container::Unknown) return std::nullopt;

  // Detection has moved the device on, but the stream keeps its own position, starting at 0, and
  // seeks the device before each refill.
  VideoHeaderStream stream(device);
  VideoHeaderFields fields;
  switch (container) {
    case Container::Avi:
      AviHeaderReader(stream).ReadInto(fields);
      break;
    case Container::QuickTime:
      QuickTimeHeaderReader(stream).ReadInto(fields);
      break;
    case Container::Mpeg:
      MpegHeaderReader(stream).ReadInto(fields);
      break;
    case Container::Unknown:
      break;
  }
  fields.FillFromFileSize(stream.Size());
  // The AVI and QuickTime readers set the format at once, so only an MPEG stream can end up empty
  // here.
  if (fields.IsEmpty()) return std::nullopt;
  return fields.ToTags();
}
