#pragma once
// The "Move to other root" and "Move song to other root" submenus: one item
// per library root, captioned with the root's name exactly (no accelerators)
// and carrying the root's index among GetRootPaths(true).

#include <QStringList>

class QAction;
class QMenu;

// Empties submenu and adds one item per root name; enabled only with roots.
void FillMoveMenu(QMenu* submenu, const QStringList& rootNames);
// The root index of a clicked item; -1 for anything else (the parent item).
int MoveMenuTargetIndex(const QAction* action);
