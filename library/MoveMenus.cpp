#include "library/MoveMenus.h"

#include <QAction>
#include <QMenu>

namespace {
const char* const kRootIndex = "qorvaneRootIndex";
}

void FillMoveMenu(QMenu* submenu, const QStringList& rootNames) {
  submenu->clear();
  for (int i = 0; i < rootNames.size(); ++i) {
    // "&" would turn into an accelerator; doubled it shows as itself.
    QAction* item =
        submenu->addAction(QString(rootNames.at(i)).replace(QLatin1Char('&'), QLatin1String("&&")));
    item->setProperty(kRootIndex, i);
  }
  // Without roots there is nowhere to move to.
  submenu->setEnabled(!rootNames.isEmpty());
}

int MoveMenuTargetIndex(const QAction* action) {
  if (!action) return -1;
  const QVariant index = action->property(kRootIndex);
  return index.isValid() ? index.toInt() : -1;
}
