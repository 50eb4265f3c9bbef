#pragma once
// Shared by the tag tests of the library: a music root in a temporary folder
// with generated song files, and a guard that makes one file read-only for the
// test's thread even when the tests run as root.

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "library/SongFromFile.h"
#include "platform/log/Log.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

class MusicFolder {
 public:
  MusicFolder() : root_(dir_.path() + QStringLiteral("/music")) { QDir().mkpath(root_); }

  const QString& root() const { return root_; }
  QString path(const QString& relative) const { return root_ + QLatin1Char('/') + relative; }

  // A generated song (by extension) at root/relative, folders made as needed.
  QString song(const QString& relative, int seconds = 3) const {
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    fixtures::writeAudioFile(full, seconds);
    return full;
  }
  QString bytes(const QString& relative, const QByteArray& content) const {
    const QString full = path(relative);
    QDir().mkpath(QFileInfo(full).path());
    writeFileBytes(full, content);
    return full;
  }

  // Context of a player with this one root named "Rock".
  SongFileContext context() const {
    SongFileContext c;
    c.rootPaths = {root_};
    c.rootNames = {QStringLiteral("Rock")};
    return c;
  }

 private:
  QTemporaryDir dir_;
  QString root_;
};

// Makes a file unwritable for the calling thread: mode 0444 and, when running
// as root (who may write anything), a file-system identity of "nobody" for
// this thread until the guard ends.
class ReadOnlyForThisThread {
 public:
  explicit ReadOnlyForThisThread(const QString& file) : file_(file) {
    QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // "nobody" must still reach the file: open up our folders on the way
    // (those below the temporary folder, never the temporary folder itself).
    const QString below = QDir::tempPath() + QLatin1Char('/');
    for (QString folder = QFileInfo(file_).path(); folder.startsWith(below);
         folder = QFileInfo(folder).path()) {
      chmod(QFile::encodeName(folder).constData(), 0755);
    }
    if (geteuid() == 0) {
      setfsuid(65534);
      dropped_ = true;
    }
  }
  ~ReadOnlyForThisThread() {
    if (dropped_) setfsuid(0);
    QFile::setPermissions(file_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther);
  }

 private:
  QString file_;
  bool dropped_ = false;
};

inline bool LogContains(const QString& text) { return Log::memory().toText().contains(text); }
