#pragma once
// A song file opened only to read its tags, for TagLib. TagLib reads a file in
// many small pieces at the head (the ID3v2 tag, the first audio frame) and at
// the tail (the last frame, ID3v1 and APE tags), each as a seek and a read of
// its own; through the C library that costs some thirty system calls a file.
// Here each piece comes from one of two windows read with pread, so a small
// file costs one read and a large one a few. Nothing is ever written.

#include <tiostream.h>

#include <QByteArray>
#include <QString>

class TagReadStream : public TagLib::IOStream {
 public:
  // Opens path when it is a regular file (links followed); isOpen() is false
  // otherwise and error() says why. FIFOs and devices are never opened.
  explicit TagReadStream(const QString& path);
  ~TagReadStream() override;
  TagReadStream(const TagReadStream&) = delete;
  TagReadStream& operator=(const TagReadStream&) = delete;

  const QString& error() const { return error_; }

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

  // Reads count bytes at offset into out; false on a read error.
  bool readAt(long offset, char* out, long count);
  const Window* windowFor(long start, long count);

  QByteArray name_;
  QString error_;
  int fd_ = -1;
  long length_ = 0;
  long position_ = 0;
  Window windows_[2];
  unsigned uses_ = 0;
};
