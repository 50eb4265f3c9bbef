/*
 * Searches the list once for the configured skin while noting a fallback.
 */
#include "settings/SkinChoice.h"

#include <QFileInfo>

const QString SkinChoice::kDefaultSkin = QStringLiteral("The Qorvane.zip");

SkinChoice::SkinChoice(const QStringList& fileNames, const QString& configured)
    : configured_(QFileInfo(configured).fileName()) {
  // For "A.zip", "The Qorvane.zip" and a configured "B.zip" the result is 1, unmatched; without
  // the default skin it is 0.
  int defaultItem = fileNames.isEmpty() ? -1 : 0;
  bool defaultFound = false;
  for (int i = 0; i < fileNames.size(); ++i) {
    // File names compare with their case, as files do here.
    if (fileNames[i] == configured_) {
      selected_ = i;
      matched_ = true;
      return;
    }
    if (!defaultFound && fileNames[i] == kDefaultSkin) {
      defaultItem = i;
      defaultFound = true;
    }
  }
  selected_ = defaultItem;
}
