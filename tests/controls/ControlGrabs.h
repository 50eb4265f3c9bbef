#pragma once
// Saves what a control showed in a test as a PNG when QORVANE_TEST_GRAB_DIR names a folder, so a
// person can look at the controls without running the program.

#include <QDir>
#include <QImage>
#include <QString>

namespace controlgrabs {

inline void SaveGrab(const QImage& picture, const QString& name) {
  const QString folder = qEnvironmentVariable("QORVANE_TEST_GRAB_DIR");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  picture.save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG");
}

}  // namespace controlgrabs
