/*
 * Keeps the last error code separately for each thread and turns codes into log text. A later set,
 * Ok included, replaces the earlier code, so a failure has to be read before the thread makes its
 * next library call.
 */
#include "platform/audio/AudioError.h"

namespace {
// One copy per thread: a failure on a decoder thread cannot overwrite the code another thread is
// about to read. A new thread starts at 0, which is Ok.
thread_local int lastErrorCode = 0;
}

namespace AudioErrors {

int last() { return lastErrorCode; }

void set(AudioError code) { lastErrorCode = static_cast<int>(code); }

QString describe(int code) {
  // The cast is valid for an int that matches no enumerator, since the enum's underlying type is
  // fixed as int; such a value falls to the default.
  switch (static_cast<AudioError>(code)) {
    case AudioError::Ok:
      return QStringLiteral("ok");
    case AudioError::Memory:
      return QStringLiteral("out of memory");
    case AudioError::FileOpen:
      return QStringLiteral("cannot open the file");
    case AudioError::Driver:
      return QStringLiteral("no free or valid driver");
    case AudioError::Handle:
      return QStringLiteral("invalid handle");
    case AudioError::Format:
      return QStringLiteral("unsupported sample format");
    case AudioError::Position:
      return QStringLiteral("invalid position");
    case AudioError::Init:
      return QStringLiteral("device not initialised");
    case AudioError::Start:
      return QStringLiteral("output not started");
    case AudioError::Already:
      return QStringLiteral("already initialised");
    case AudioError::NotPaused:
      return QStringLiteral("not paused");
    case AudioError::IllegalType:
      return QStringLiteral("illegal type");
    case AudioError::IllegalParam:
      return QStringLiteral("illegal parameter");
    case AudioError::Device:
      return QStringLiteral("illegal device number");
    case AudioError::NotPlaying:
      return QStringLiteral("not playing");
    case AudioError::Frequency:
      return QStringLiteral("illegal sample rate");
    case AudioError::NoNet:
      return QStringLiteral("no internet connection");
    case AudioError::NotAvailable:
      return QStringLiteral("data not available");
    case AudioError::Decode:
      return QStringLiteral("decode-only channel");
    case AudioError::Timeout:
      return QStringLiteral("connection timed out");
    case AudioError::FileFormat:
      return QStringLiteral("unsupported file format");
    // Codes without a text of their own keep their number: BufferLost reads "error 4", Unknown
    // "error -1".
    default:
      return QStringLiteral("error %1").arg(code);
  }
}

}  // namespace AudioErrors
