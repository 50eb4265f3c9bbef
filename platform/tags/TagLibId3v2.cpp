/*
 * Reads and changes picture and rating frames in the ID3v2 tag of a TagLib file that the caller
 * has already opened. The getters and setters first narrow the handle to an MPEG file, then fetch
 * its tag, and then search the frames of one ID. Changes stay in memory until the caller saves the
 * file. The setters ask TagLib to create a tag only when they have a frame to add.
 */
#include "platform/tags/TagLibId3v2.h"

#include <attachedpictureframe.h>
#include <fileref.h>
#include <id3v2tag.h>
#include <mpegfile.h>
#include <popularimeterframe.h>
#include <taglib.h>
#include <tfile.h>

#include <algorithm>
#include <cstring>

namespace {

TagLib::MPEG::File* mpegFile(const TagLib::File* file) {
  if (!file) return nullptr;
  // The const is dropped because ID3v2Tag() is a non-const method; the cast gives null for other
  // file types.
  return dynamic_cast<TagLib::MPEG::File*>(const_cast<TagLib::File*>(file));
}

TagLib::ID3v2::Tag* existingId3v2(const TagLib::File* file) {
  TagLib::MPEG::File* mpeg = mpegFile(file);
  return mpeg ? mpeg->ID3v2Tag(false) : nullptr;
}

TagLib::ID3v2::AttachedPictureFrame* firstPicture(TagLib::ID3v2::Tag* tag, int pictureType) {
  for (TagLib::ID3v2::Frame* frame : tag->frameList("APIC")) {
    // TagLib may hold a frame with this ID as another class, such as UnknownFrame, so the cast can
    // give null.
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (picture && int(picture->type()) == pictureType) return picture;
  }
  return nullptr;
}

TagLib::ID3v2::PopularimeterFrame* firstPopularimeter(TagLib::ID3v2::Tag* tag) {
  for (TagLib::ID3v2::Frame* frame : tag->frameList("POPM")) {
    if (auto* popm = dynamic_cast<TagLib::ID3v2::PopularimeterFrame*>(frame)) return popm;
  }
  return nullptr;
}

bool removePictures(TagLib::ID3v2::Tag* tag, int pictureType) {
  bool removed = false;
  // Copy the list: removeFrame changes the tag's own list while we walk it.
  const TagLib::ID3v2::FrameList frames = tag->frameList("APIC");
  for (TagLib::ID3v2::Frame* frame : frames) {
    auto* picture = dynamic_cast<TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (picture && int(picture->type()) == pictureType) {
      // Passing true also deletes the frame, so picture dangles after this call.
      tag->removeFrame(picture, true);
      removed = true;
    }
  }
  return removed;
}

}  // namespace

int taglib_id3v2_get_APIC(const TagLib::File* file, char* data, int pictureType, unsigned int* size) {
  if (!size) return 0;
  TagLib::ID3v2::Tag* tag = existingId3v2(file);
  if (!tag) return 0;
  TagLib::ID3v2::AttachedPictureFrame* picture = firstPicture(tag, pictureType);
  if (!picture) return 0;
  const TagLib::ByteVector bytes = picture->picture();
  // With room for 100 bytes and a 250-byte picture, 100 are copied and *size then becomes 250.
  if (data) std::memcpy(data, bytes.data(), std::min<size_t>(*size, bytes.size()));
  *size = bytes.size();
  return 1;
}

int taglib_id3v2_set_APIC(TagLib::File* file, const char* data, int pictureType, unsigned int size) {
  TagLib::MPEG::File* mpeg = mpegFile(file);
  if (!mpeg) return 0;
  if (!data) {
    TagLib::ID3v2::Tag* tag = mpeg->ID3v2Tag(false);
    return tag && removePictures(tag, pictureType) ? 1 : 0;
  }
  TagLib::ID3v2::Tag* tag = mpeg->ID3v2Tag(true);
  // Has to come before addFrame, or the new picture would be removed too. Pictures of other types
  // stay.
  removePictures(tag, pictureType);
  auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
  picture->setType(TagLib::ID3v2::AttachedPictureFrame::Type(pictureType));
  picture->setMimeType("image/jpeg");
  picture->setPicture(TagLib::ByteVector(data, size));
  tag->addFrame(picture);  // the tag owns the frame from here on
  return 1;
}

int taglib_id3v2_get_rating(const TagLib::File* file) {
  TagLib::ID3v2::Tag* tag = existingId3v2(file);
  if (!tag) return 0;
  TagLib::ID3v2::PopularimeterFrame* popm = firstPopularimeter(tag);
  return popm ? std::clamp(popm->rating(), 0, 255) : 0;
}

int taglib_id3v2_set_rating(TagLib::File* file, int rating) {
  TagLib::MPEG::File* mpeg = mpegFile(file);
  if (!mpeg) return 0;
  // Clamping before the comparison makes 300 count as 255, so a frame already at 255 reports no
  // change.
  rating = std::clamp(rating, 0, 255);
  TagLib::ID3v2::Tag* existing = mpeg->ID3v2Tag(false);
  TagLib::ID3v2::PopularimeterFrame* popm = existing ? firstPopularimeter(existing) : nullptr;
  if (popm) {
    if (popm->rating() == rating) return 0;
    popm->setRating(rating);  // keeps the frame's e-mail and play counter
    return 1;
  }
  // A missing frame already reads as 0, so nothing needs storing.
  if (rating == 0) return 0;
  auto* frame = new TagLib::ID3v2::PopularimeterFrame;
  frame->setEmail("TheQorvane");
  frame->setRating(rating);
  mpeg->ID3v2Tag(true)->addFrame(frame);
  return 1;
}

bool taglibIsMpegFile(const TagLib::File* file) { return mpegFile(file) != nullptr; }
