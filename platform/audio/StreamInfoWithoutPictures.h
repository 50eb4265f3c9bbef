#pragma once
// The stream analysis of an opened media file that leaves its cover pictures
// undecoded: a small PNG may declare 16,000 x 16,000 pixels, hundreds of
// megabytes, and a cover picture is never played.

struct AVFormatContext;

// avformat_find_stream_info with the attached-picture streams allowed no pixels,
// so their decoder refuses the picture before allocating any.
int FindStreamInfoWithoutPictures(AVFormatContext* format);
