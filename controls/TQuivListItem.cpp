#include "controls/TQuivListItem.h"

TQuivListItem::~TQuivListItem() {
  if (IsSubRow) return;
  for (const auto& entry : SubItems) delete entry.object;
}
