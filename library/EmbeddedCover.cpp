#include "library/EmbeddedCover.h"

#include <QBuffer>
#include <QImageReader>
#include <exception>

#include "core/CappedImage.h"
#include "core/ProcessValues.h"
#include "library/TagAccess.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"
#include "platform/tags/TagFile.h"

namespace {

constexpr int kJpegQuality = 90;

// The picture format by its first bytes; each test first makes sure the
// bytes are there.
const char* PictureFormat(const QByteArray& bytes) {
  if (bytes.size() >= 3 && bytes.startsWith("GIF")) return "gif";
  if (bytes.size() >= 2 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8) return "jpg";
  if (bytes.size() >= 4 && quint8(bytes[0]) == 0x89 && bytes.mid(1, 3) == "PNG") return "png";
  return nullptr;
}

// The picture bytes when the file holds a front cover of an acceptable size.
QByteArray ReadCoverBytes(const QString& path) {
  // Read on the window's thread too: a stop signal ends a long read at once.
  TagFile tags(path, TagFile::Access::Read, &ApplicationClosing);
  if (!tags.isOpen()) {
    LogUnableToTag(tags);
    return {};
  }
  const unsigned size = tags.frontCoverSize();
  if (size < unsigned(kMinEmbeddedCoverBytes)) return {};
  if (size > unsigned(kLoggedEmbeddedCoverBytes) || Log::detailedEnabled()) {
    Log::message(QStringLiteral("Picture available! File <") + path + QStringLiteral(">, Size <") +
                 QString::number(size) + QStringLiteral(">"));
  }
  if (size > unsigned(kMaxEmbeddedCoverBytes)) {
    Log::error(QStringLiteral("Cover too large, ignored. File=") + path);
    return {};
  }
  return tags.frontCover();
}

}  // namespace

QByteArray EncodeJpeg(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "JPG", kJpegQuality)) return {};
  return bytes;
}

int JpegToBuffer(const QImage& image, QByteArray& buffer) {
  const QByteArray jpeg = EncodeJpeg(image);
  if (jpeg.size() > kMaxJpegBytes) return -1;
  buffer = jpeg;
  return int(jpeg.size());
}

bool GetEmbeddedCover(const TSong* song, QImage& picture) {
  Log::MethodScope scope(QStringLiteral("GetEmbeddedCover"));
  if (!song || !IsId3v2Extension(song->GetExtension())) return false;
  const QString path = song->GetFileName();
  try {
    // The bytes are copied out so that decoding runs after TagLibMutex is
    // released and does not hold up the other tag users.
    const QByteArray bytes = ReadCoverBytes(path);
    if (bytes.isEmpty()) return false;
    const char* format = PictureFormat(bytes);
    if (!format) {
      Log::error(QStringLiteral("Unable to load cover art from file <") + path +
                 QStringLiteral(">. Unknown format"));
      return false;
    }
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, format);
    QImage decoded = ReadCappedImage(reader, path);
    if (decoded.isNull()) {
      Log::error(QStringLiteral("Unable to load %1 cover art from file <").arg(QLatin1String(format)) + path +
                 QStringLiteral(">, Size <") + QString::number(bytes.size()) + QStringLiteral(">. Error=") +
                 reader.errorString());
      return false;
    }
    picture = std::move(decoded);
    return true;
  } catch (const std::exception& e) {
    Log::error(QStringLiteral("AudioHandler: GetEmbeddedCover ") + QString::fromUtf8(e.what()));
  } catch (...) {
    Log::error(QStringLiteral("AudioHandler: GetEmbeddedCover"));
  }
  return false;
}

bool SetEmbeddedCover(const TSong* song, const QImage* bitmap) {
  Log::MethodScope scope(QStringLiteral("SetEmbeddedCover"));
  if (!song || !IsId3v2Extension(song->GetExtension())) return false;
  const QString path = song->GetFileName();
  // Encoded before the file is opened, so TagLibMutex is not held meanwhile.
  const QByteArray jpeg = bitmap ? EncodeJpeg(*bitmap) : QByteArray();
  TagFile tags(path);
  if (!tags.isOpen()) {
    LogUnableToTag(tags);
    return false;
  }
  bool changed = false;
  if (bitmap) {
    // The last embedded picture is kept beside the data files, large or not.
    const QString copy = DATADIR + QStringLiteral("/ripCover.jpg");
    QString reason;
    if (!SavedFile::Save(copy, jpeg, &reason)) Log::error(SavedFile::FailureText(copy, reason));
    if (jpeg.size() > kMaxJpegBytes) {
      Log::message(QStringLiteral("Unable to store too large cover for file <") + path + QStringLiteral(">"));
      return false;
    }
    changed = !jpeg.isEmpty() && tags.setFrontCover(jpeg);
  } else {
    changed = tags.setFrontCover(QByteArray());
  }
  if (!changed) return false;
  if (!tags.save()) {
    Log::error(QStringLiteral("Unable to save tags of file=<") + path + QStringLiteral(">"));
    return false;
  }
  return true;
}
