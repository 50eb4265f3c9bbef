#pragma once
// Reads the main header and the first stream header of an AVI (RIFF) file:
// frame rate, play time, picture size and the video stream's codec.

class VideoHeaderStream;
struct VideoHeaderFields;

class AviHeaderReader {
 public:
  explicit AviHeaderReader(VideoHeaderStream& stream) : stream_(stream) {}

  // Adds what the header tells to fields; a header that does not match the
  // expected layout ends the reading with what was found before it.
  void ReadInto(VideoHeaderFields& fields);

 private:
  void readMainHeader(VideoHeaderFields& fields);
  void readFirstStreamCodec(VideoHeaderFields& fields);

  VideoHeaderStream& stream_;
  bool mainHeaderComplete_ = false;
};
