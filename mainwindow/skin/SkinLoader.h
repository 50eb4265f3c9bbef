#pragma once
// Applies a skin archive to the main window: removes what the previous skin
// made, reads the layout and the pictures, hands them to the window through
// its target and shows the window again. On every early exit the window is
// restored as it was (panels shown, lists out of update mode).

#include <QImage>
#include <QSize>
#include <QString>

class SkinArchives;
class SkinTarget;

class SkinLoader {
 public:
  // The layout version below which a skin counts as obsolete.
  static constexpr int kCurrentVersion = 5000;
  // Client areas above this many pixels (1280 x 800) get the large icons.
  static constexpr qint64 kLargeIconArea = 1024000;

  SkinLoader(SkinArchives& archives, SkinTarget& target, QString appDir, QString dataDir);

  // Applies skin name (a file in the skins folder).
  void Load(const QString& name);

 private:
  // The load from opening the archive on; false where it ended early.
  bool Apply(const QString& name);
  void Restore();
  QString PositionsPath() const;

  SkinArchives& archives_;
  SkinTarget& target_;
  QString appDir_;
  QString dataDir_;
  bool listsUpdating_ = false;
  bool panelsHidden_ = false;
};
