#pragma once
// The play queue: the songs waiting to be played, shown as a skinned list in
// the main window.

#include "controls/TQuivListControl.h"

class TMyQueue : public TQuivListControl {
  Q_OBJECT
 public:
  explicit TMyQueue(QWidget* parent = nullptr);
  ~TMyQueue() override;

  void ListChanged() override;
  int CalculateItemHeight() override;
  void BeginUpdate() override;
  void EndUpdate() override;
};
