#include "platform/tags/TagFile.h"

#include <audioproperties.h>
#include <fileref.h>
#include <id3v2framefactory.h>
#include <tag.h>
#include <tfile.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/tags/TagLibId3v2.h"
#include "platform/tags/TagLibMutex.h"
#include "platform/tags/TagReadStream.h"

struct TagFile::Handles {
  // Reads go through a stream of their own, which outlives the file on it.
  std::unique_ptr<TagReadStream> stream;
  TagLib::FileRef ref;
  TagLib::File* file = nullptr;
  TagLib::Tag* tag = nullptr;
  TagLib::AudioProperties* properties = nullptr;
};

namespace {

// Process-wide; set once, before the first file opens.
void setUpTagLibOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    // New ID3v2 text frames (and frames TagLib rewrites) are UTF-8, so any
    // script survives a save; Latin-1 would turn non-Latin titles into '?'.
    TagLib::ID3v2::FrameFactory::instance()->setDefaultTextEncoding(TagLib::String::UTF8);
  });
}

QString fromTagLib(const TagLib::String& text) {
  const std::string utf8 = text.to8Bit(true);
  return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

TagLib::String toTagLib(const QString& text) {
  return TagLib::String(text.toUtf8().toStdString(), TagLib::String::UTF8);
}

}  // namespace

TagFile::TagFile(const QString& path, Access access, const std::atomic<bool>* stop)
    : readLock_(TagLibMutex, std::defer_lock),
      writeLock_(TagLibMutex, std::defer_lock),
      writable_(access == Access::Write),
      path_(path) {
  if (writable_) {
    writeLock_.lock();
  } else {
    readLock_.lock();
  }
  setUpTagLibOnce();
  auto handles = std::make_unique<Handles>();
  if (!writable_) {
    handles->stream = std::make_unique<TagReadStream>(path, stop);
    if (!handles->stream->isOpen()) {
      error_ = handles->stream->error();
      return;
    }
    try {
      handles->ref = TagLib::FileRef(handles->stream.get(), true, TagLib::AudioProperties::Average);
    } catch (...) {
      handles->ref = TagLib::FileRef();
    }
  } else {
    // A FIFO or device named like a song would block or stream forever inside
    // TagLib, and a folder "opens" as an empty MPEG file: refuse them first.
    const QFileInfo info(path);
    if (!info.exists()) {
      error_ = QStringLiteral("no such file");
      return;
    }
    if (!info.isFile()) {
      error_ = QStringLiteral("not a regular file");
      return;
    }
    try {
      handles->ref =
          TagLib::FileRef(QFile::encodeName(path).constData(), true, TagLib::AudioProperties::Average);
    } catch (...) {
      handles->ref = TagLib::FileRef();
    }
  }
  handles->file = handles->ref.file();
  // Whatever TagLib made of a read cut short, it is not the file's tags.
  if (handles->stream && handles->stream->stopped()) {
    error_ = QStringLiteral("tag read stopped");
    return;
  }
  if (handles->stream && handles->stream->capReached()) {
    error_ = QStringLiteral("no tags within the first %1 MiB read - passed over")
                 .arg(TagReadStream::kMaxReadBytes / (1024 * 1024));
    return;
  }
  if (!handles->file) {
    error_ = QStringLiteral("unknown file type");
    return;
  }
  handles->tag = handles->file->isValid() ? handles->file->tag() : nullptr;
  handles->properties = handles->tag ? handles->file->audioProperties() : nullptr;
  if (!handles->tag || !handles->properties) {
    error_ = QStringLiteral("not a valid file of its type");
  } else if (taglibIsMpegFile(handles->file) && handles->properties->bitrate() <= 0) {
    // TagLib takes any file named .mp3 as MPEG, even random bytes or a cut-off
    // header; only a file with at least one audio frame has a bitrate.
    error_ = QStringLiteral("no MPEG audio frame found");
  }
  if (error_.isEmpty()) handles_ = std::move(handles);
}

// The file closes before the lock is released (members go in reverse order).
TagFile::~TagFile() = default;

bool TagFile::isOpen() const { return handles_ != nullptr; }

QString TagFile::title() const { return handles_ ? fromTagLib(handles_->tag->title()) : QString(); }
QString TagFile::artist() const { return handles_ ? fromTagLib(handles_->tag->artist()) : QString(); }
QString TagFile::album() const { return handles_ ? fromTagLib(handles_->tag->album()) : QString(); }
QString TagFile::genre() const { return handles_ ? fromTagLib(handles_->tag->genre()) : QString(); }
QString TagFile::comment() const { return handles_ ? fromTagLib(handles_->tag->comment()) : QString(); }
unsigned TagFile::year() const { return handles_ ? handles_->tag->year() : 0; }
unsigned TagFile::track() const { return handles_ ? handles_->tag->track() : 0; }

int TagFile::lengthSeconds() const {
  return handles_ ? std::max(0, handles_->properties->lengthInSeconds()) : 0;
}

void TagFile::setTitle(const QString& text) {
  if (handles_ && writable_) handles_->tag->setTitle(toTagLib(text));
}
void TagFile::setArtist(const QString& text) {
  if (handles_ && writable_) handles_->tag->setArtist(toTagLib(text));
}
void TagFile::setAlbum(const QString& text) {
  if (handles_ && writable_) handles_->tag->setAlbum(toTagLib(text));
}
void TagFile::setGenre(const QString& text) {
  if (handles_ && writable_) handles_->tag->setGenre(toTagLib(text));
}
void TagFile::setComment(const QString& text) {
  if (handles_ && writable_) handles_->tag->setComment(toTagLib(text));
}
void TagFile::setYear(unsigned year) {
  if (handles_ && writable_) handles_->tag->setYear(year);
}
void TagFile::setTrack(unsigned track) {
  if (handles_ && writable_) handles_->tag->setTrack(track);
}

bool TagFile::save() {
  if (!handles_ || !writable_) return false;
  try {
    return handles_->file->save();
  } catch (...) {
    return false;
  }
}

unsigned TagFile::frontCoverSize() const {
  unsigned size = 0;
  if (!handles_ || !taglib_id3v2_get_APIC(handles_->file, nullptr, kFrontCoverPictureType, &size)) return 0;
  return size;
}

QByteArray TagFile::frontCover() const {
  const unsigned size = frontCoverSize();
  if (size == 0) return {};
  QByteArray bytes(qsizetype(size), '\0');
  unsigned copied = size;
  if (!taglib_id3v2_get_APIC(handles_->file, bytes.data(), kFrontCoverPictureType, &copied)) return {};
  bytes.truncate(qsizetype(std::min(copied, size)));
  return bytes;
}

bool TagFile::setFrontCover(const QByteArray& jpeg) {
  if (!handles_ || !writable_) return false;
  return taglib_id3v2_set_APIC(handles_->file, jpeg.isEmpty() ? nullptr : jpeg.constData(),
                               kFrontCoverPictureType, unsigned(jpeg.size())) != 0;
}

int TagFile::ratingByte() const { return handles_ ? taglib_id3v2_get_rating(handles_->file) : 0; }

bool TagFile::setRatingByte(int rating) {
  return handles_ && writable_ && taglib_id3v2_set_rating(handles_->file, rating) != 0;
}
