#include "platform/audio/BoundedFileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include "platform/log/Log.h"

namespace {
// FFmpeg reads through a buffer of this size; 64 KiB keeps the calls few without holding much.
constexpr int kBufferBytes = 64 * 1024;
constexpr int kId3HeaderBytes = 10;

bool isRegular(const struct stat& info) { return S_ISREG(info.st_mode); }
}  // namespace

BoundedFileInput::~BoundedFileInput() {
  if (io_) {
    av_freep(&io_->buffer);
    avio_context_free(&io_);
  }
  if (fd_ >= 0) ::close(fd_);
}

AudioError BoundedFileInput::open(const QString& path) {
  const QByteArray path8 = path.toUtf8();
  struct stat info {};
  // stat follows links, so a link to a device or a pipe is refused like the thing itself.
  if (::stat(path8.constData(), &info) != 0) {
    Log::message(
        QStringLiteral("Audio: cannot open \"%1\": %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    return AudioError::FileOpen;
  }
  if (!isRegular(info)) {
    Log::error(QStringLiteral("Audio: \"%1\" is not a regular file; refused").arg(path));
    return AudioError::FileOpen;
  }
  // Non-blocking, so a file swapped for a pipe after the check cannot hold the open either.
  fd_ = ::open(path8.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !isRegular(info)) {
    Log::message(QStringLiteral("Audio: cannot open \"%1\"").arg(path));
    return AudioError::FileOpen;
  }
  size_ = info.st_size;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
  if (!buffer) return AudioError::Memory;
  io_ = avio_alloc_context(buffer, kBufferBytes, 0, this, &BoundedFileInput::readPacket, nullptr,
                           &BoundedFileInput::seekTo);
  if (!io_) {
    av_free(buffer);
    return AudioError::Memory;
  }
  return AudioError::Ok;
}

int64_t BoundedFileInput::leadingTagBytes() const {
  unsigned char header[kId3HeaderBytes] = {};
  if (fd_ < 0 || ::pread(fd_, header, sizeof header, 0) != kId3HeaderBytes) return 0;
  if (header[0] != 'I' || header[1] != 'D' || header[2] != '3') return 0;
  // Four 7-bit bytes of size after the header, plus a footer when flag 0x10 says so.
  int64_t size = 0;
  for (int i = 6; i < 10; ++i) size = (size << 7) | (header[i] & 0x7F);
  return kId3HeaderBytes + size + ((header[5] & 0x10) ? kId3HeaderBytes : 0);
}

void BoundedFileInput::setReadBudget(int64_t bytes) {
  budget_ = bytes;
  progressAt_ = bytesRead_;
  budgetSpent_ = false;
}

bool BoundedFileInput::pastDeadline() const {
  const Clock::rep deadline = deadline_.load();
  if (deadline == Clock::time_point::max().time_since_epoch().count()) return false;
  return Clock::now().time_since_epoch().count() > deadline;
}

int BoundedFileInput::readPacket(void* self, uint8_t* buffer, int size) {
  auto* input = static_cast<BoundedFileInput*>(self);
  if (input->pastDeadline()) {
    input->deadlineMissed_.store(true);
    return AVERROR_EOF;
  }
  if (input->budget_ >= 0 && input->bytesRead_ - input->progressAt_ > input->budget_) {
    input->budgetSpent_ = true;
    return AVERROR_EOF;
  }
  // The size found at open is the end, even when the file grows meanwhile.
  const int64_t left = input->size_ - input->position_;
  if (left <= 0) return AVERROR_EOF;
  const ssize_t got =
      ::pread(input->fd_, buffer, static_cast<size_t>(std::min<int64_t>(size, left)), input->position_);
  if (got < 0) return AVERROR(errno);
  if (got == 0) return AVERROR_EOF;
  input->position_ += got;
  input->bytesRead_ += got;
  return static_cast<int>(got);
}

int64_t BoundedFileInput::seekTo(void* self, int64_t offset, int whence) {
  auto* input = static_cast<BoundedFileInput*>(self);
  int64_t target = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return input->size_;
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = input->position_ + offset;
      break;
    case SEEK_END:
      target = input->size_ + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  input->position_ = target;
  return target;
}
