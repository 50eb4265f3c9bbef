#pragma once
// Four entry points over TagLib's C++ interface: the ID3v2 front-cover
// picture (APIC frame) and the popularimeter rating (POPM frame). Only MPEG
// files are served; for every other file they answer "nothing there" or
// "nothing changed", so callers may ask any file. Callers hold TagLibMutex
// (shared for the two reads, exclusive for the two changes).
//
// Only code of platform/tags includes this header: it brings in TagLib's.

#include <tfile.h>

// ID3v2 picture type of the front cover.
constexpr int kFrontCoverPictureType = 3;

// Non-zero when the file's ID3v2 tag holds an attached picture of pictureType
// (the first one when there are several). *size receives the picture's byte
// count; when data is given, at most *size bytes (the size passed in) of the
// picture are copied to it first.
int taglib_id3v2_get_APIC(const TagLib::File* file, char* data, int pictureType, unsigned int* size);

// With data: every attached picture of pictureType is replaced by one JPEG
// picture holding these size bytes. With no data and size 0: the pictures of
// pictureType are removed. Non-zero when the tag in memory changed (the caller
// then saves the file); 0 for files that carry no ID3v2 tag.
int taglib_id3v2_set_APIC(TagLib::File* file, const char* data, int pictureType, unsigned int size);

// The rating byte (0 to 255) of the first popularimeter frame; 0 when the file
// has no ID3v2 tag or no such frame.
int taglib_id3v2_get_rating(const TagLib::File* file);

// Stores the rating byte in the first popularimeter frame, adding one (e-mail
// "TheQorvane") when there is none and the rating is not 0. Non-zero when the
// tag in memory changed.
int taglib_id3v2_set_rating(TagLib::File* file, int rating);

// Whether the handle is an MPEG file (the only kind the four entry points serve).
bool taglibIsMpegFile(const TagLib::File* file);
