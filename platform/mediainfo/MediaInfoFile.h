#pragma once
// One media file opened with the MediaInfo library, for the few values the
// player asks of it (the play time of videos). Never throws: a failure of the
// library (or a library that cannot be opened) makes every value read empty
// and sets Failed().

#include <QString>

class MediaInfoFile {
 public:
  enum class Stream { General, Video, Audio };

  explicit MediaInfoFile(const QString& path);
  ~MediaInfoFile();
  MediaInfoFile(const MediaInfoFile&) = delete;
  MediaInfoFile& operator=(const MediaInfoFile&) = delete;

  bool IsOpen() const { return open_; }
  // The library raised an error while opening or reading.
  bool Failed() const { return failed_; }
  // The value of a parameter (such as "Duration") of the number-th stream of a
  // kind; "" when the file, the stream or the value is missing.
  QString Get(Stream stream, int number, const QString& parameter);

 private:
  void* handle_ = nullptr;  // the library's own, for its C interface
  bool open_ = false;
  bool failed_ = false;
};
