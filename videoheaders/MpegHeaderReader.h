#pragma once
// Reads an MPEG program or elementary video stream up to its first sequence
// header: picture size, frame rate, bit rate and whether it is MPEG-1 or -2.

#include <QtGlobal>

class VideoHeaderStream;
struct VideoHeaderFields;

class MpegHeaderReader {
 public:
  explicit MpegHeaderReader(VideoHeaderStream& stream) : stream_(stream) {}

  // Adds what the stream tells to fields; the end of the bytes ends the
  // reading with what was found before it.
  void ReadInto(VideoHeaderFields& fields);

 private:
  // 1 or 2 for MPEG-1 or MPEG-2, 0 while unknown.
  using Version = int;

  Version readPackHeader(VideoHeaderFields& fields);
  bool findSequenceHeader();
  Version readSequenceHeader(Version version, VideoHeaderFields& fields);
  // Shifts bytes into code until it holds a start code prefix 00 00 01.
  bool shiftToStartCode(quint32& code);
  // Where the search for the sequence header gives up.
  qint64 searchEnd_ = 0;

  VideoHeaderStream& stream_;
};
