#include "platform/process/Mp3Encoder.h"

#include <unistd.h>

#include <QtEndian>

#include "platform/log/Log.h"

namespace {

constexpr int kVeryLowPriorityRow = 0;
constexpr int kLowPriorityRow = 1;
constexpr int kVeryLowNiceness = 19;
constexpr int kLowNiceness = 10;
constexpr int kStartTimeoutMs = 10000;

void appendLe32(QByteArray& bytes, quint32 value) {
  char le[4];
  qToLittleEndian(value, le);
  bytes.append(le, 4);
}

void appendLe16(QByteArray& bytes, quint16 value) {
  char le[2];
  qToLittleEndian(value, le);
  bytes.append(le, 2);
}

}  // namespace

Mp3Encoder::Mp3Encoder(QString program) : program_(std::move(program)) {}

Mp3Encoder::~Mp3Encoder() {
  if (IsActive()) {
    process_->kill();
    process_->waitForFinished(kStopTimeoutMs);
  }
}

// No comment (--tc): lame writes its comment frame as UTF-16 with an empty description that lacks
// its byte-order mark, which readers reject ("Incorrect BOM value"). The caller writes the comment
// through the tag library once the file is complete.
QStringList Mp3Encoder::Arguments(int kbps, const Tags& tags, const QString& path) {
  QStringList arguments{QStringLiteral("-b"), QString::number(kbps), QStringLiteral("--add-id3v2")};
  arguments << QStringLiteral("--tt") << tags.title << QStringLiteral("--ta") << tags.artist
            << QStringLiteral("--tl") << tags.album << QStringLiteral("--tg") << tags.genre
            << QStringLiteral("--ty") << tags.year << QStringLiteral("--tn") << tags.track;
  arguments << QStringLiteral("-") << path;
  return arguments;
}

int Mp3Encoder::NicenessOfPriority(int row) {
  if (row == kVeryLowPriorityRow) return kVeryLowNiceness;
  if (row == kLowPriorityRow) return kLowNiceness;
  return 0;
}

QByteArray Mp3Encoder::WavHeader(qint64 pcmBytes) {
  const quint32 data = static_cast<quint32>(qBound<qint64>(0, pcmBytes, 0xFFFFFFFFLL - 36));
  constexpr int kBlockAlign = kChannels * kBitsPerSample / 8;
  QByteArray header;
  header.reserve(44);
  header += "RIFF";
  appendLe32(header, 36 + data);
  header += "WAVEfmt ";
  appendLe32(header, 16);
  appendLe16(header, 1);  // PCM
  appendLe16(header, kChannels);
  appendLe32(header, kSampleRate);
  appendLe32(header, kSampleRate * kBlockAlign);
  appendLe16(header, kBlockAlign);
  appendLe16(header, kBitsPerSample);
  header += "data";
  appendLe32(header, data);
  return header;
}

bool Mp3Encoder::Start(const QStringList& arguments, qint64 pcmBytes, int niceness) {
  if (IsActive()) Stop();
  errorCode_ = 0;
  process_ = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Under the C locale lame cuts tags at the first character beyond ASCII.
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  process_->setProcessEnvironment(environment);
  process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process_->setStandardOutputFile(QProcess::nullDevice());
  process_->setChildProcessModifier([niceness] {
    if (niceness > 0 && ::nice(niceness) == -1) {
      // Refused: the encoder runs at the player's own priority.
    }
  });
  process_->start(program_, arguments, QIODevice::WriteOnly);
  if (!process_->waitForStarted(kStartTimeoutMs)) {
    errorCode_ = static_cast<int>(process_->error());
    Log::message(QStringLiteral("Mp3Encoder: unable to start <%1>: %2").arg(program_, process_->errorString()));
    process_.reset();
    return false;
  }
  return Write(WavHeader(pcmBytes));
}

bool Mp3Encoder::Write(const QByteArray& pcm) {
  if (!IsActive()) return false;
  // Handed over now rather than from the event loop: the encoder keeps pace with the reads, and
  // an encoder that has died is seen on this write, not some ticks later.
  bool written = process_->write(pcm) == pcm.size();
  while (written && process_->bytesToWrite() > 0) written = process_->waitForBytesWritten(kStopTimeoutMs);
  // Its input is gone: all that is left is its exit, whose code tells why.
  if (!written) process_->waitForFinished(kStopTimeoutMs);
  return written;
}

bool Mp3Encoder::IsActive() const { return process_ && process_->state() != QProcess::NotRunning; }

void Mp3Encoder::Stop() {
  if (!process_) return;
  if (process_->state() != QProcess::NotRunning) {
    process_->closeWriteChannel();
    if (!process_->waitForFinished(kStopTimeoutMs)) {
      Log::message(QStringLiteral("Mp3Encoder: <%1> did not end within %2 ms, killed").arg(program_).arg(kStopTimeoutMs));
      process_->kill();
      process_->waitForFinished(kStopTimeoutMs);
    }
  }
  if (process_->exitStatus() == QProcess::CrashExit)
    errorCode_ = static_cast<int>(QProcess::Crashed);
  else if (process_->exitCode() != 0)
    errorCode_ = process_->exitCode();
  process_.reset();
}

int Mp3Encoder::ErrorCode() const {
  if (process_ && process_->state() == QProcess::NotRunning) {
    return process_->exitStatus() == QProcess::CrashExit ? static_cast<int>(QProcess::Crashed)
                                                          : process_->exitCode();
  }
  return errorCode_;
}
