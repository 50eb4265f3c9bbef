#pragma once
// What the web cover search changes on its window: the tiles and the cursor.

#include <QImage>
#include <QString>

class WebCoverSearchTarget {
 public:
  virtual ~WebCoverSearchTarget() = default;
  virtual void ClearCoverTiles() = 0;
  // A found picture at its own size, with its caption ("500x495").
  virtual void AddCoverTile(const QImage& picture, const QString& caption) = 0;
  // The wait cursor while a page or picture is on its way; the normal one otherwise.
  virtual void ShowWaitCursor(bool waiting) = 0;
};
