#pragma once
// One song file opened through TagLib for the length of one operation: its
// tag texts and numbers, play time, ID3v2 front cover and popularimeter
// rating. The object holds TagLibMutex from construction to destruction
// (shared to read, exclusive to write) and its destructor closes the file, so
// no TagLib handle outlives the operation and no write ever meets another
// TagLib call. Texts cross TagLib as UTF-8, whatever the script.
//
// A file that is not a regular file, that TagLib cannot parse, or an MPEG file
// without a single audio frame does not open: isOpen() is false and error()
// says why; every other call then answers empty/0/false. A file opened to
// read changes nothing: its setters do nothing and save() is false; it is read
// through TagReadStream, in a few large reads rather than many small ones, up
// to the stream's byte cap and until the caller's stop flag is set: a file
// whose tags are not found within the cap, or whose read was stopped, does not
// open either.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <shared_mutex>

class TagFile {
 public:
  enum class Access { Read, Write };

  // stop (may be none) ends a read early; it is not used for writes.
  explicit TagFile(const QString& path, Access access = Access::Write,
                   const std::atomic<bool>* stop = nullptr);
  ~TagFile();
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  bool isOpen() const;
  // Why the file did not open ("" when it did).
  const QString& error() const { return error_; }
  const QString& path() const { return path_; }

  QString title() const;
  QString artist() const;
  QString album() const;
  QString genre() const;
  QString comment() const;
  // 0 when the tag has none.
  unsigned year() const;
  unsigned track() const;
  // Play time in whole seconds; 0 when unknown.
  int lengthSeconds() const;

  void setTitle(const QString& text);
  void setArtist(const QString& text);
  void setAlbum(const QString& text);
  void setGenre(const QString& text);
  void setComment(const QString& text);
  void setYear(unsigned year);
  void setTrack(unsigned track);

  // Writes the changed tags to the file; false when TagLib could not (for
  // example a read-only file).
  bool save();

  // ID3v2 extras; only MPEG files have them, others answer 0/empty/false.
  // Byte count of the front-cover picture, 0 when there is none.
  unsigned frontCoverSize() const;
  QByteArray frontCover() const;
  // Replaces the front cover with these JPEG bytes, or removes it when empty.
  // True when the tag changed and needs save().
  bool setFrontCover(const QByteArray& jpeg);
  // Popularimeter rating byte, 0 to 255; 0 when there is none.
  int ratingByte() const;
  // True when the tag changed and needs save().
  bool setRatingByte(int rating);

 private:
  struct Handles;

  std::shared_lock<std::shared_mutex> readLock_;
  std::unique_lock<std::shared_mutex> writeLock_;
  bool writable_ = false;
  QString path_;
  QString error_;
  std::unique_ptr<Handles> handles_;
};
