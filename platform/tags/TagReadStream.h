#pragma once
// A song file opened only to read its tags, for TagLib. TagLib reads a file in
// many small pieces at the head (the ID3v2 tag, the first audio frame) and at
// the tail (the last frame, ID3v1 and APE tags), each as a seek and a read of
// its own; through the C library that costs some thirty system calls a file.
// Here each piece comes from one of two windows read with pread, so a small
// file costs one read and a large one a few. Nothing is ever written.
//
// TagLib looks through a whole file for what it cannot find (a 2 GB file of
// zeros named ".mp3" is searched end to end for an audio frame), so reads stop
// once kMaxReadBytes came from the disk, or once the caller's stop flag is
// set: the stream then answers as if it had ended, and TagLib gives up.

#include <tiostream.h>

#include <QByteArray>
#include <QString>
#include <atomic>

class TagReadStream : public TagLib::IOStream {
 public:
  // Far more than a song's tags, frame headers and pictures (the player
  // embeds pictures of at most 2 MB), and little enough that TagLib's search
  // of a file that holds none (some 40 ns a byte) ends within a second.
  static constexpr long kMaxReadBytes = 16L * 1024 * 1024;

  // Opens path when it is a regular file (links followed); isOpen() is false
  // otherwise and error() says why. FIFOs and devices are never opened. stop
  // (may be none) is read before every read from the disk.
  explicit TagReadStream(const QString& path, const std::atomic<bool>* stop = nullptr,
                         long maxReadBytes = kMaxReadBytes);
  ~TagReadStream() override;
  TagReadStream(const TagReadStream&) = delete;
  TagReadStream& operator=(const TagReadStream&) = delete;

  const QString& error() const { return error_; }
  // Why reads ended early: the byte cap was reached, or the stop flag set.
  bool capReached() const { return capReached_; }
  bool stopped() const { return stopped_; }

  TagLib::FileName name() const override { return name_.constData(); }
  TagLib::ByteVector readBlock(unsigned long length) override;
  void writeBlock(const TagLib::ByteVector&) override {}
  void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
  void removeBlock(unsigned long, unsigned long) override {}
  bool readOnly() const override { return true; }
  bool isOpen() const override { return fd_ >= 0; }
  void seek(long offset, Position position) override;
  long tell() const override { return position_; }
  long length() override { return length_; }
  void truncate(long) override {}

 private:
  struct Window {
    long start = 0;
    QByteArray bytes;  // empty: not filled
    unsigned lastUse = 0;
  };

  // False, and the reason noted, once stopped or when count more bytes would
  // pass the cap.
  bool mayRead(long count);
  // Reads count bytes at offset into out; false on a read error, at the cap
  // or once stopped.
  bool readAt(long offset, char* out, long count);
  const Window* windowFor(long start, long count);

  QByteArray name_;
  QString error_;
  const std::atomic<bool>* stop_ = nullptr;
  long maxReadBytes_ = kMaxReadBytes;
  long readBytes_ = 0;
  bool capReached_ = false;
  bool stopped_ = false;
  int fd_ = -1;
  long length_ = 0;
  long position_ = 0;
  Window windows_[2];
  unsigned uses_ = 0;
};
