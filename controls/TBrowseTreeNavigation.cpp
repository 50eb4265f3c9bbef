// The browse tree's rows expanded and collapsed, the selection set and moved, and its scrolling.

#include "controls/TBrowseTree.h"

#include <QCollator>
#include <algorithm>

#include "core/DisplayNames.h"
#include "platform/log/Log.h"

namespace {

// Clears a flag on every way out of a scope.
class FlagScope {
 public:
  // The destructor always writes false rather than the earlier value, so a scope may only be
  // opened while the flag is clear. Toggle tests Toggling before it makes one.
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

// The sub rows that expanding the row at expanded inserted below it. Counted
// rather than taken from the row's sub-items, so that a sub-item filed into the
// row meanwhile cannot make a collapse remove a real row or miss a sub row.
int subRowCount(const TLibrary* library, int expanded) {
  // With the expanded row at 2, sub rows at 3 to 5 and a real row at 6, the count is 3. The bounds
  // test comes first, so an expanded row at the end of the list gives 0.
  int count = 0;
  while (expanded + count + 1 < library->Items.Count() &&
         library->Items.Objects(expanded + count + 1)->IsSubRow)
    ++count;
  return count;
}

void deleteSubRows(TLibrary* library, int expanded, int count) {
  // Working from the bottom up keeps the indexes of the sub rows still to go unchanged. The list
  // does not delete the row object here, so that is done by hand before its entry goes.
  for (int at = expanded + count; at > expanded; --at) {
    delete library->Items.Objects(at);
    library->Items.Delete(at);
  }
}

}  // namespace

// Leaves SelectedRow alone, which holds only because Toggle calls this with the selection on the
// expanded row itself, above everything removed. CollapseAll is the one that corrects a selection
// further down.
void TBrowseTree::CollapseExpandedRow(TLibrary* library) {
  const int expanded = library->ExpandedRow;
  library->BeginUpdate();
  Log::message(QStringLiteral("Toggle: Collapsing expanded index=%1").arg(expanded));
  deleteSubRows(library, expanded, subRowCount(library, expanded));
  library->EndUpdate();
  library->ExpandedRow = -1;
}

void TBrowseTree::ExpandSelectedRow(TLibrary* library, bool byKey) {
  // Must come before SelectedRow is read, since removing another row's sub rows can shift it. With
  // row 2 expanded over 3 sub rows and row 8 selected, the selection becomes 5, and 5 is the row
  // to expand.
  CollapseAll(library);
  library->ExpandedRow = library->SelectedRow;
  TQuivListItem* row = library->Items.Objects(library->ExpandedRow);
  // Expanding sorts the row's sub-items, which the other side keeps in its own order.
  if (row->Holders > 1) {
    UnshareRow(row);
    // UnshareRow puts a copy in the place of the row in "All", so the list is asked again: it
    // gives the copy when "All" is shown and the original when a sub-library is.
    row = library->Items.Objects(library->ExpandedRow);
  }
  library->BeginUpdate();
  const QCollator collator = MakeRowCollator(Qt::CaseInsensitive);
  // The sub-items are sorted in place, so sub row i below the header always matches sub-item i.
  // SetSelection by index counts on this when it adds the sub index to the row.
  row->SubItems.CustomSort([&](const TStringListEx<TQuivListSubItem*>& subs, int a, int b) {
    return CompareLocaleStr(collator, subs.Strings(a), subs.Strings(b));
  });
  for (int i = 0; i < row->SubItems.Count(); ++i) {
    TQuivListSubItem* sub = row->SubItems.Objects(i);
    auto* subRow = new TQuivListItem(sub->Name, true);
    // The sub row points at the row's own sub-item, not at a copy, and holds just that one, which
    // is why Toggle reports sub rows with index 0.
    subRow->SubItems.AddObject(sub->Name, sub);
    if (Log::detailedEnabled()) Log::detail(QStringLiteral("Toggle: Adding subItem =<%1>").arg(sub->Name));
    library->Items.Insert(library->ExpandedRow + 1 + i, sub->Name, subRow);
  }
  library->EndUpdate();

  if (ShowAllSongsOnHeaderClick) {
    view().Repaint();
    view().SubItemSelected(row, -1, Grouped);
    return;
  }
  if (library->ExpandedRow == library->Items.Count() - 1 || row->SubItems.IsEmpty()) {
    view().Repaint();
  } else {
    // Steps onto the first sub row. Toggling is still set here, so the Toggle that MoveDown ends
    // in without byKey returns at once instead of running inside this one.
    MoveDown(byKey);
  }
}

void TBrowseTree::Toggle(bool byKey, bool fromTimer) {
  if (Toggling) return;
  FlagScope guard(Toggling);
  TLibrary* library = CurrentLibrary;
  if (view().IsUpdating() || library == nullptr) return;
  if (library->SelectedRow < 0 || library->SelectedRow >= library->Items.Count()) return;
  TQuivListItem* row = library->Items.Objects(library->SelectedRow);
  if (row == nullptr) return;

  if (!ShowSubItems) {
    // Without sub items ExpandedRow only marks the chosen row and nothing is inserted. CollapseAll
    // then counts no sub rows and merely resets the mark.
    library->ExpandedRow = library->SelectedRow;
    view().Repaint();
    view().SubItemSelected(row, 0, Grouped);
    return;
  }
  if (row->IsSubRow) {
    if (fromTimer && !AutoSelectSubItems) return;
    view().Repaint();
    view().SubItemSelected(row, 0, Grouped);
    return;
  }
  if (library->SelectedRow == library->ExpandedRow) {
    // The timer must not close a header the selection has just come to rest on, so it reports the
    // row; a direct toggle goes on to collapse it.
    if (ShowAllSongsOnHeaderClick && fromTimer) {
      view().Repaint();
      view().SubItemSelected(row, -1, Grouped);
      return;
    }
    CollapseExpandedRow(library);
    view().Repaint();
    view().Collapsed();
    return;
  }
  ExpandSelectedRow(library, byKey);
}

void TBrowseTree::CollapseAll(TLibrary* library) {
  if (library == nullptr || library->ExpandedRow < 0) return;
  const int expanded = library->ExpandedRow;
  const int count = expanded < library->Items.Count() ? subRowCount(library, expanded) : 0;
  // Sub rows left from before ShowSubItems was switched off go as well.
  if ((ShowSubItems || count > 0) && expanded < library->Items.Count()) {
    library->BeginUpdate();
    Log::message(QStringLiteral("CollapseAll: ExpandedIndex=%1").arg(expanded));
    // A selection below the sub rows keeps its row; one on a sub row moves onto
    // the row they belong to.
    if (library->SelectedRow > expanded + count) {
      library->SelectedRow -= count;
    } else if (library->SelectedRow > expanded) {
      library->SelectedRow = expanded;
    }
    deleteSubRows(library, expanded, count);
    library->EndUpdate();
    const int height = std::max(1, view().CalculateItemHeight());
    const int top = library->ScrollPosition / height;
    // Only rows removed above the view move the scroll position, so the visible rows stay put. At
    // height 20 and position 200 the top row is 10: collapsing row 4 with 3 sub rows gives 140,
    // and with 10 sub rows gives 80, which puts the header itself at the top.
    if (expanded < top) {
      library->ScrollPosition =
          std::max(0, library->ScrollPosition - std::min(top - expanded, count) * height);
    }
  }
  library->ExpandedRow = -1;
  view().Repaint();
}

void TBrowseTree::ScrollToSelection(TLibrary* library, bool expandedAtTop) {
  const int height = std::max(1, view().CalculateItemHeight());
  const int visible = view().GetVisibleRowCount();
  if (library->SelectedRow < visible) {
    library->ScrollPosition = 0;
  } else if (expandedAtTop && library->ExpandedRow >= 0) {
    library->ScrollPosition = library->ExpandedRow * height;
  } else {
    // With 10 visible rows, a margin of 2 and row 14 selected, the top row becomes 6.
    library->ScrollPosition = (library->SelectedRow - visible + view().GetMarginRows()) * height;
  }
}

void TBrowseTree::SetSelection(int row, int subIndex) {
  if (row == -1 && subIndex == -1) {
    Toggle(false, false);
    return;
  }
  TLibrary* library = CurrentLibrary;
  if (library == nullptr) return;
  // Collapsing first makes row count real rows only. It also happens when row then proves out of
  // range.
  CollapseAll(library);
  if (row < 0 || row >= library->Items.Count()) return;
  library->SelectedRow = row;
  if (ShowSubItems) {
    Toggle(false, false);
    if (subIndex != -1) {
      const int subCount = library->Items.Objects(row)->SubItems.Count();
      // For row 3, sub index 1 selects row 5. An index past the last sub-item falls back to the
      // first sub row.
      if (subIndex < subCount) {
        library->SelectedRow = row + subIndex + 1;
      } else if (subCount > 0) {
        library->SelectedRow = row + 1;
      }
    }
  }
  ScrollToSelection(library, true);
  // The first Toggle expanded the row; this one acts on the final selection and reports the sub
  // row to the view.
  Toggle(false, false);
}

void TBrowseTree::SetSelection(const QString& rowName, const QString& subItemName) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr) return;
  CollapseAll(library);
  const QString displayRow = FormatDisplayName(rowName);
  const QString displaySub = FormatDisplayName(subItemName);
  TQuivListItem* row = library->RowsByKey.value(FoldedKey(displayRow));
  if (row == nullptr) return;
  const int rowIndex = library->Items.IndexOfObject(row);
  library->SelectedRow = rowIndex;
  if (ShowSubItems) {
    Toggle(false, false);
    const int position = row->SubItems.IndexOf(displaySub);
    if (position >= 0) library->SelectedRow = rowIndex + position + 1;
  }
  ScrollToSelection(library, true);
  Toggle(false, false);
}

void TBrowseTree::SelectSong(const TSongPtr& song) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr || !song) return;
  CollapseAll(library);
  const QString fileName = song->GetFileName();
  // Find the row and sub-item that hold the song before anything expands.
  int rowIndex = -1;
  TQuivListSubItem* holder = nullptr;
  // Songs are matched by file name, not by pointer, and the first match in list order ends the
  // search.
  for (int r = 0; r < library->Items.Count() && holder == nullptr; ++r) {
    for (const auto& subEntry : library->Items.Objects(r)->SubItems) {
      const auto& songs = subEntry.object->Songs;
      if (std::any_of(songs.begin(), songs.end(),
                      [&](const TSongPtr& s) { return s->GetFileName() == fileName; })) {
        rowIndex = r;
        holder = subEntry.object;
        break;
      }
    }
  }
  if (holder == nullptr) return;

  library->SelectedRow = rowIndex;
  if (ShowSubItems) {
    Toggle(false, false);  // expands the row, sorting its sub-items
    const int position = library->Items.Objects(rowIndex)->SubItems.IndexOfObject(holder);
    if (library->ExpandedRow == rowIndex && position >= 0) library->SelectedRow = rowIndex + position + 1;
  }
  const int height = std::max(1, view().CalculateItemHeight());
  // Unlike ScrollToSelection, this puts the selected row itself at the top, not its header.
  library->ScrollPosition =
      library->SelectedRow < view().GetVisibleRowCount() ? 0 : library->SelectedRow * height;
  Toggle(false, false);
}

void TBrowseTree::MoveUp(bool byKey) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr || library->SelectedRow < 1) return;
  const int height = std::max(1, view().CalculateItemHeight());
  const int margin = view().GetMarginRows();
  const int relative = library->SelectedRow - library->ScrollPosition / height;
  // With a margin of 2 and top row 5, moving up from row 7 scrolls by one row. The second test
  // stops this near the start of the list, so the position cannot drop below zero.
  if (relative <= margin && library->SelectedRow > margin) library->ScrollPosition -= height;
  --library->SelectedRow;
  AfterSelectionMoved(library, byKey);
}

void TBrowseTree::MoveDown(bool byKey) {
  TLibrary* library = CurrentLibrary;
  if (library == nullptr || library->SelectedRow >= library->Items.Count() - 1) return;
  const int height = std::max(1, view().CalculateItemHeight());
  const int visible = view().GetVisibleRowCount();
  const int count = library->Items.Count();
  const int top = library->ScrollPosition / height;
  const int relative = library->SelectedRow - top;
  // With 10 visible rows, a margin of 2, 30 rows and top row 0, moving down from row 7 does not
  // scroll but from row 8 does. No scrolling happens once fewer rows than fit remain from the top
  // row on.
  if (!(relative < visible - view().GetMarginRows() || count - top < visible))
    library->ScrollPosition += height;
  ++library->SelectedRow;
  AfterSelectionMoved(library, byKey);
}

// A tap-like move chooses the row at once; a key move waits for the toggle timer
// on sub rows, and on a header opens it when it is the expanded one.
void TBrowseTree::AfterSelectionMoved(TLibrary* library, bool byKey) {
  if (!byKey) {
    Toggle(false, false);
    return;
  }
  const TQuivListItem* row = library->Items.Objects(library->SelectedRow);
  if (row->IsSubRow || !ShowSubItems) {
    view().RestartToggleTimer();
  } else if (ShowAllSongsOnHeaderClick && library->SelectedRow == library->ExpandedRow) {
    // Passing fromTimer as true makes Toggle report the expanded header instead of collapsing it.
    Toggle(true, true);
  }
  view().Repaint();
}
