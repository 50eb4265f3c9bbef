#pragma once
// The play time of a video file, asked of MediaInfo first and estimated from
// the file size and bit rate of the video header when MediaInfo knows nothing.

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

// Key and value texts of a video header; "tag.video.bitrate" carries the bit
// rate in kilobits per second.
using TVideoTagList = QList<QPair<QString, QString>>;
// Reads the header of a video file; empty when it cannot.
using TVideoHeaderReader = std::function<std::optional<TVideoTagList>(const QString& path)>;

// A MediaInfo play time in milliseconds ("5025", or with a fraction "5025.700")
// as whole seconds, the fraction dropped; empty when it is not a number.
std::optional<int> PlayTimeToSeconds(const QString& playTime);

// Length in whole seconds, 0 when it cannot be found (logged). headerReader is
// asked only when MediaInfo gives no play time; without one the file's own
// header is read (VideoHeaderReader).
int GetVideoLength(const QString& path, const TVideoHeaderReader& headerReader = {});
