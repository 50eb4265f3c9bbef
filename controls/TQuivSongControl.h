#pragma once
// The song list: the songs of the row chosen in the library browser, where a
// guest picks what to play.

#include "controls/TQuivListControl.h"

class TQuivSongControl : public TQuivListControl {
  Q_OBJECT
 public:
  explicit TQuivSongControl(QWidget* parent = nullptr);
  ~TQuivSongControl() override;

  void ListChanged() override;
  int CalculateItemHeight() override;
  void BeginUpdate() override;
  void EndUpdate() override;
};
