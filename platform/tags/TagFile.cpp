#include "platform/tags/TagFile.h"

#include <tag_c.h>

#include <QFile>
#include <QFileInfo>

#include "platform/tags/TagLibId3v2.h"
#include "platform/tags/TagLibMutex.h"

struct TagFile::Handles {
  TagLib_File* file = nullptr;
  TagLib_Tag* tag = nullptr;
  const TagLib_AudioProperties* properties = nullptr;
};

namespace {

// Both settings are process-wide; made once, before the first file opens.
void setUpTagLibOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    taglib_set_strings_unicode(true);
    // New ID3v2 text frames (and frames TagLib rewrites) are UTF-8, so any
    // script survives a save; Latin-1 would turn non-Latin titles into '?'.
    taglib_id3v2_set_default_text_encoding(TagLib_ID3v2_UTF8);
  });
}

QString takeText(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

void freeQuietly(TagLib_File* file) {
  try {
    taglib_tag_free_strings();
  } catch (...) {
  }
  try {
    taglib_file_free(file);
  } catch (...) {
  }
}

}  // namespace

TagFile::TagFile(const QString& path) : lock_(TagLibMutex), path_(path) {
  setUpTagLibOnce();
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
  TagLib_File* file = nullptr;
  try {
    file = taglib_file_new(QFile::encodeName(path).constData());
  } catch (...) {
    file = nullptr;
  }
  if (!file) {
    error_ = QStringLiteral("unknown file type");
    return;
  }
  TagLib_Tag* tag = taglib_file_is_valid(file) ? taglib_file_tag(file) : nullptr;
  const TagLib_AudioProperties* properties = tag ? taglib_file_audioproperties(file) : nullptr;
  if (!tag || !properties) {
    error_ = QStringLiteral("not a valid file of its type");
  } else if (taglibIsMpegFile(file) && taglib_audioproperties_bitrate(properties) <= 0) {
    // TagLib takes any file named .mp3 as MPEG, even random bytes or a cut-off
    // header; only a file with at least one audio frame has a bitrate.
    error_ = QStringLiteral("no MPEG audio frame found");
  }
  if (!error_.isEmpty()) {
    freeQuietly(file);
    return;
  }
  handles_ = std::make_unique<Handles>();
  handles_->file = file;
  handles_->tag = tag;
  handles_->properties = properties;
}

TagFile::~TagFile() {
  if (handles_) freeQuietly(handles_->file);
  // lock_ is released after this body, so the frees above still run under it.
}

bool TagFile::isOpen() const { return handles_ != nullptr; }

QString TagFile::title() const { return handles_ ? takeText(taglib_tag_title(handles_->tag)) : QString(); }
QString TagFile::artist() const { return handles_ ? takeText(taglib_tag_artist(handles_->tag)) : QString(); }
QString TagFile::album() const { return handles_ ? takeText(taglib_tag_album(handles_->tag)) : QString(); }
QString TagFile::genre() const { return handles_ ? takeText(taglib_tag_genre(handles_->tag)) : QString(); }
QString TagFile::comment() const {
  return handles_ ? takeText(taglib_tag_comment(handles_->tag)) : QString();
}
unsigned TagFile::year() const { return handles_ ? taglib_tag_year(handles_->tag) : 0; }
unsigned TagFile::track() const { return handles_ ? taglib_tag_track(handles_->tag) : 0; }

int TagFile::lengthSeconds() const {
  return handles_ ? std::max(0, taglib_audioproperties_length(handles_->properties)) : 0;
}

void TagFile::setTitle(const QString& text) {
  if (handles_) taglib_tag_set_title(handles_->tag, text.toUtf8().constData());
}
void TagFile::setArtist(const QString& text) {
  if (handles_) taglib_tag_set_artist(handles_->tag, text.toUtf8().constData());
}
void TagFile::setAlbum(const QString& text) {
  if (handles_) taglib_tag_set_album(handles_->tag, text.toUtf8().constData());
}
void TagFile::setGenre(const QString& text) {
  if (handles_) taglib_tag_set_genre(handles_->tag, text.toUtf8().constData());
}
void TagFile::setComment(const QString& text) {
  if (handles_) taglib_tag_set_comment(handles_->tag, text.toUtf8().constData());
}
void TagFile::setYear(unsigned year) {
  if (handles_) taglib_tag_set_year(handles_->tag, year);
}
void TagFile::setTrack(unsigned track) {
  if (handles_) taglib_tag_set_track(handles_->tag, track);
}

bool TagFile::save() {
  if (!handles_) return false;
  try {
    return taglib_file_save(handles_->file) != 0;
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
  if (!handles_) return false;
  return taglib_id3v2_set_APIC(handles_->file, jpeg.isEmpty() ? nullptr : jpeg.constData(),
                               kFrontCoverPictureType, unsigned(jpeg.size())) != 0;
}

int TagFile::ratingByte() const { return handles_ ? taglib_id3v2_get_rating(handles_->file) : 0; }

bool TagFile::setRatingByte(int rating) {
  return handles_ && taglib_id3v2_set_rating(handles_->file, rating) != 0;
}
