#include "platform/tags/TagReadStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// Holds a small song whole, and a large one's tags and frame headers at
// either end.
constexpr long kWindowBytes = 32 * 1024;
}  // namespace

TagReadStream::TagReadStream(const QString& path, const std::atomic<bool>* stop, long maxReadBytes)
    : name_(QFile::encodeName(path)), stop_(stop), maxReadBytes_(maxReadBytes) {
  // Asked before opening: opening a FIFO or a device may block or act.
  struct stat info {};
  if (::stat(name_.constData(), &info) != 0) {
    error_ = errno == ENOENT ? QStringLiteral("no such file") : QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    error_ = QStringLiteral("not a regular file");
    return;
  }
  fd_ = ::open(name_.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  // The file that was opened, should the name have changed hands meanwhile.
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = QStringLiteral("not a regular file");
    ::close(fd_);
    fd_ = -1;
    return;
  }
  length_ = long(info.st_size);
}

TagReadStream::~TagReadStream() {
  if (fd_ >= 0) ::close(fd_);
}

bool TagReadStream::mayRead(long count) {
  if (stop_ && stop_->load()) stopped_ = true;
  if (count > maxReadBytes_ - readBytes_) capReached_ = true;
  return !stopped_ && !capReached_;
}

bool TagReadStream::readAt(long offset, char* out, long count) {
  if (!mayRead(count)) return false;
  readBytes_ += count;
  while (count > 0) {
    const ssize_t got = ::pread(fd_, out, size_t(count), off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    offset += got;
    count -= got;
  }
  return true;
}

const TagReadStream::Window* TagReadStream::windowFor(long start, long count) {
  for (Window& window : windows_) {
    if (!window.bytes.isEmpty() && start >= window.start &&
        start + count <= window.start + long(window.bytes.size())) {
      window.lastUse = ++uses_;
      return &window;
    }
  }
  if (count > kWindowBytes) return nullptr;
  // A piece near the end is read with what lies before it, as TagLib looks
  // backwards from there; any other piece with what follows it.
  const long windowStart = start + kWindowBytes <= length_ ? start : std::max(0L, length_ - kWindowBytes);
  Window& window = windows_[0].lastUse <= windows_[1].lastUse ? windows_[0] : windows_[1];
  const long size = std::min(kWindowBytes, length_ - windowStart);
  window.bytes.resize(qsizetype(size));
  if (!readAt(windowStart, window.bytes.data(), size)) {
    window.bytes.clear();
    return nullptr;
  }
  window.start = windowStart;
  window.lastUse = ++uses_;
  return &window;
}

TagLib::ByteVector TagReadStream::readBlock(unsigned long length) {
  // Even a piece of a window read before is refused at the cap or once
  // stopped: TagLib stops looking only at an end.
  if (fd_ < 0 || position_ >= length_ || length == 0 || !mayRead(0)) return {};
  const long count = long(std::min<unsigned long>(length, (unsigned long)(length_ - position_)));
  if (const Window* window = windowFor(position_, count)) {
    const char* from = window->bytes.constData() + (position_ - window->start);
    position_ += count;
    return TagLib::ByteVector(from, unsigned(count));
  }
  // Larger than a window (a big embedded picture), or a window could not be read.
  if (!mayRead(count)) return {};
  TagLib::ByteVector bytes(unsigned(count), '\0');
  if (!readAt(position_, bytes.data(), count)) return {};
  position_ += count;
  return bytes;
}

void TagReadStream::seek(long offset, Position position) {
  long to = offset;
  if (position == Current) to += position_;
  if (position == End) to += length_;
  if (to >= 0) position_ = to;
}
