/*
 * Finds a video's length from MediaInfo's play time, asking the general stream and then the video
 * stream. If both leave it unknown, the bit rate in the header tags and the file size give an
 * estimate. A MediaInfo failure or a play time that does not parse returns 0 without trying that
 * estimate.
 */
#include "videoheaders/VideoLength.h"

#include <QFileInfo>
#include <climits>
#include <cmath>

#include "core/FileHelpers.h"
#include "platform/log/Log.h"
#include "platform/mediainfo/MediaInfoFile.h"
#include "videoheaders/VideoHeaderReader.h"

namespace {

const QString kPlayTime = QStringLiteral("PlayTime");

bool isUnknown(const QString& playTime) { return playTime.isEmpty() || playTime == QLatin1String("0"); }

int lengthFromBitRate(const QString& path, const TVideoHeaderReader& headerReader) {
  const std::optional<TVideoTagList> tags =
      headerReader ? headerReader(path) : VideoHeaderReader().Read(path);
  if (!tags) return 0;
  for (const auto& [key, value] : *tags) {
    if (key != QLatin1String("tag.video.bitrate")) continue;
    bool ok = false;
    const qint64 kilobits = value.trimmed().toLongLong(&ok);
    // 1411 kbit/s is 176375 bytes a second, so 17,637,500 bytes last 100 s. Text that is no
    // number, or a rate of 0, gives 0 here, which the next line keeps out of the division.
    const qint64 bytesPerSecond = ok ? kilobits * 1000 / 8 : 0;
    return bytesPerSecond > 0 ? int(FileSizeOf(path) / bytesPerSecond) : 0;
  }
  return 0;
}

}  // namespace

std::optional<int> PlayTimeToSeconds(const QString& playTime) {
  bool ok = false;
  const double milliseconds = playTime.trimmed().toDouble(&ok);
  // The upper bound is tested on the double, before the cast, because converting a value outside
  // int's range is undefined.
  if (!ok || !std::isfinite(milliseconds) || milliseconds < 0 || milliseconds / 1000 > INT_MAX)
    return std::nullopt;
  return int(milliseconds / 1000);
}

int GetVideoLength(const QString& path, const TVideoHeaderReader& headerReader) {
  if (!QFileInfo::exists(path)) {
    Log::error(
        QStringLiteral("ERROR: Unable to calculate video length of <%1>. File does not exist!").arg(path));
    return 0;
  }
  QString playTime = QStringLiteral("0");
  {
    // The block ends info's life before the fallback reads the file's header.
    MediaInfoFile info(path);
    playTime = info.Get(MediaInfoFile::Stream::General, 0, kPlayTime);
    if (isUnknown(playTime)) playTime = info.Get(MediaInfoFile::Stream::Video, 0, kPlayTime);
    if (info.Failed()) {
      Log::error(QStringLiteral("ERROR: Exception caught loading MediaInfo"));
      return 0;
    }
  }
  if (!isUnknown(playTime)) {
    const std::optional<int> seconds = PlayTimeToSeconds(playTime);
    if (!seconds) {
      Log::error(
          QStringLiteral("ERROR: Unable to calculate video length of <%1>. Play time <%2> is not a number")
              .arg(path, playTime));
      return 0;
    }
    Log::message(QStringLiteral("Found video length using MediaInfo <%1>").arg(*seconds));
    return *seconds;
  }
  return lengthFromBitRate(path, headerReader);
}
