#include "platform/mediainfo/MediaInfoFile.h"

#include <MediaInfo/MediaInfo.h>

namespace {

MediaInfoLib::String toLibraryString(const QString& text) {
#ifdef UNICODE
  return text.toStdWString();
#else
  return text.toStdString();
#endif
}

QString fromLibraryString(const MediaInfoLib::String& text) {
#ifdef UNICODE
  return QString::fromStdWString(text);
#else
  return QString::fromStdString(text);
#endif
}

MediaInfoLib::stream_t toLibraryStream(MediaInfoFile::Stream stream) {
  switch (stream) {
    case MediaInfoFile::Stream::General:
      return MediaInfoLib::Stream_General;
    case MediaInfoFile::Stream::Video:
      return MediaInfoLib::Stream_Video;
    case MediaInfoFile::Stream::Audio:
      return MediaInfoLib::Stream_Audio;
  }
  return MediaInfoLib::Stream_General;
}

}  // namespace

MediaInfoFile::MediaInfoFile(const QString& path) {
  try {
    info_ = std::make_unique<MediaInfoLib::MediaInfo>();
    open_ = info_->Open(toLibraryString(path)) != 0;
  } catch (...) {
    failed_ = true;
    open_ = false;
  }
}

MediaInfoFile::~MediaInfoFile() {
  try {
    if (info_ && open_) info_->Close();
  } catch (...) {
  }
}

QString MediaInfoFile::Get(Stream stream, int number, const QString& parameter) {
  if (!open_) return {};
  try {
    return fromLibraryString(info_->Get(toLibraryStream(stream), size_t(number), toLibraryString(parameter)));
  } catch (...) {
    failed_ = true;
    return {};
  }
}
