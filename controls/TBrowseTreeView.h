#pragma once
// What the browse tree asks of the list control that shows it: update brackets,
// repaints, row geometry, the toggle timer and the two events. The tree itself
// holds no widget, so the library import can fill it on its own thread while
// the control is in its update mode; a control answers calls from that thread
// without touching its widget there.

class TQuivListItem;

class TBrowseTreeView {
 public:
  virtual ~TBrowseTreeView() = default;

  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The shown list changed: what depends on it is worked out again.
  virtual void ListChanged() = 0;
  // Repaints now on the GUI thread; asked from another thread, repaints soon.
  virtual void Repaint() = 0;
  // Row height in screen pixels; 0 or less is taken as 1.
  virtual int CalculateItemHeight() = 0;
  // Whole rows that fit the list area at the view's present size.
  virtual int GetVisibleRowCount() = 0;
  virtual int GetMarginRows() const = 0;
  virtual bool IsUpdating() const = 0;
  virtual void RestartToggleTimer() = 0;
  // A row (or sub row) was chosen; row is null when the chosen songs are none.
  // subIndex -1 means all sub-items of the row.
  virtual void SubItemSelected(TQuivListItem* row, int subIndex, bool grouped) = 0;
  // The expanded row was collapsed by a toggle.
  virtual void Collapsed() = 0;
};
