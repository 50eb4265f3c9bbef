/*
 * Refresh turns the rows of a list into two tables of flags, one for first characters and one for
 * pairs, and the cell methods answer from them. A tap takes HoverLetter, opens a level or picks a
 * second character in the open one, and moves the tree to a matching row. OpenFirst and OpenSecond
 * hold that choice as positions in the letters, -1 for none, so new letters or rows reset them.
 */
#include "controls/AZBar.h"

#include <QLocale>

#include "controls/TBrowseTree.h"
#include "controls/TLibrary.h"
#include "controls/TQuivListItem.h"
#include "controls/TQuivListSubItem.h"
#include "core/ProcessValues.h"

namespace {

// ASCII digits only, so digitValue() of a match lies in 0 to 9 and can serve as a column.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The first two characters of row names, upper-cased: only they index a row.
// Rows come in order, and sorted rows mostly begin as the row before, whose
// result is kept: upper-casing tens of thousands of rows at every list change
// would cost more than the rest of the change.
class RowInitials {
 public:
  const QString& Of(const QString& name) {
    const QStringView head = QStringView(name).left(2);
    if (!known_ || head != head_) {
      head_ = head.toString();
      upper_ = locale_.toUpper(head_);
      known_ = true;
    }
    // The reference is to a member, so it outlives a temporary name but changes at the next call.
    return upper_;
  }

 private:
  const QLocale locale_;
  QString head_;
  QString upper_;
  bool known_ = false;
};

}  // namespace

QString AZBar::DefaultLetters() {
  return QStringLiteral("#ABCDEFGHIJKLMNOPQRSTUVWXYZ") + QChar(0xC6) + QChar(0xD8) + QChar(0xC5);
}

AZBar::AZBar() { SetCharacters(DefaultLetters()); }

void AZBar::SetCharacters(const QString& letters) {
  letters_ = letters;
  const size_t n = size_t(letters_.size());
  first_.assign(n, 0);
  second_.assign(n * n, 0);
  Close();
}

QString AZBar::RowName(const TLibrary& library, int index, bool grouped) {
  if (!grouped) return library.Items.Strings(index);
  const TQuivListItem* row = library.Items.Objects(index);
  // A grouped row without sub-items goes by its own name; a null row gives an empty string, which
  // Refresh skips.
  if (row == nullptr || row->SubItems.Count() == 0) return row ? row->Name : QString();
  const TQuivListSubItem* first = row->SubItems.Objects(0);
  return first->Various ? kVariousArtists : first->Name;
}

int AZBar::PositionOf(QChar c) const {
  if (isDigit(c)) return HashPosition();
  return int(letters_.indexOf(c));
}

void AZBar::Refresh(const TLibrary* library, bool grouped) {
  std::fill(first_.begin(), first_.end(), 0);
  std::fill(second_.begin(), second_.end(), 0);
  const int n = Count();
  RowInitials initials;
  for (int r = 0; library != nullptr && r < library->Items.Count(); ++r) {
    const QString& name = initials.Of(RowName(*library, r, grouped));
    if (name.isEmpty()) continue;
    const int i = PositionOf(name.at(0));
    if (i < 0) continue;
    first_[size_t(i)] = 1;
    if (name.size() < 2) continue;
    // With the default 30 letters, "Abba" gives i = 1 and k = 2, cell 1 * 30 + 2 = 32; "7 Days"
    // gives i = 0 and k = 7, cell 7.
    const int k = isDigit(name.at(0)) ? name.at(0).digitValue() : int(letters_.indexOf(name.at(1)));
    // Digits index by value: with fewer than ten letters the high ones have no cell.
    if (k >= 0 && k < n) second_[size_t(i) * size_t(n) + size_t(k)] = 1;
  }
  Close();
}

bool AZBar::FirstSet(int i) const { return i >= 0 && i < Count() && first_[size_t(i)]; }

bool AZBar::SecondSet(int first, int k) const {
  const int n = Count();
  return first >= 0 && first < n && k >= 0 && k < n && second_[size_t(first) * size_t(n) + size_t(k)];
}

int AZBar::CellCount() const {
  // Under # the cells stand for the digits 0 to 9, or fewer when the table has fewer columns.
  if (OpenFirst >= 0 && letters_.at(OpenFirst) == QLatin1Char('#')) return std::min(Count(), 10);
  return Count();
}

QString AZBar::CellLabel(int i) const {
  if (OpenFirst < 0) return QString(letters_.at(i));
  if (letters_.at(OpenFirst) == QLatin1Char('#')) return QStringLiteral("#") + QString::number(i);
  return QString(letters_.at(OpenFirst)) + letters_.at(i);
}

bool AZBar::CellBright(int i) const { return OpenFirst < 0 ? FirstSet(i) : SecondSet(OpenFirst, i); }

void AZBar::Close() {
  OpenFirst = -1;
  OpenSecond = -1;
  TickCount = 0;
}

bool AZBar::Tap(TBrowseTree& tree, int rowHeight) {
  const int p = HoverLetter;
  if (p < 0 || p >= Count()) return false;
  if (OpenFirst < 0) {
    if (!FirstSet(p)) {
      // A dim letter only forgets a narrowed choice.
      OpenSecond = -1;
      TickCount = 0;
      return false;
    }
    OpenFirst = p;
  } else {
    // A dim cell on the second level closes it without moving the list, and counts as a change.
    if (!SecondSet(OpenFirst, p)) {
      Close();
      return true;
    }
    OpenSecond = p;
  }
  // Jump reads OpenFirst and OpenSecond, so it must run before Close resets them.
  Jump(tree, rowHeight);
  TickCount = 0;
  if (OpenFirst >= 0 && OpenSecond >= 0) Close();
  tree.Toggle(false, false);
  return true;
}

void AZBar::Jump(TBrowseTree& tree, int rowHeight) const {
  TLibrary* library = tree.GetCurrentLibrary();
  if (library == nullptr) return;
  tree.CollapseAll(library);
  // Keeps row positions distinct at a zero height; with height 20, row 12 scrolls to 240.
  const int h = std::max(1, rowHeight);
  const QChar g = letters_.at(OpenFirst);
  const bool digits = g == QLatin1Char('#');
  const int rows = library->Items.Count();
  RowInitials initials;
  for (int r = 0; r < rows; ++r) {
    const QString& name = initials.Of(RowName(*library, r, tree.Grouped));
    const bool firstMatches = !name.isEmpty() && (digits ? isDigit(name.at(0)) : name.at(0) == g);
    if (!firstMatches) {
      // Nothing begins with the letter: the end of the list is the nearest place.
      if (r == rows - 1) {
        library->ScrollPosition = r * h;
        library->SelectedRow = r;
      }
      continue;
    }
    // Without a second choice the first row with the letter wins. Under #, OpenSecond is a digit's
    // value and is held against the row's first character: 7 finds "7 Days".
    if (OpenSecond >= 0) {
      const bool secondMatches = digits ? name.at(0).digitValue() == OpenSecond
                                        : name.size() > 1 && name.at(1) == letters_.at(OpenSecond);
      if (!secondMatches) continue;
    }
    library->ScrollPosition = r * h;
    library->SelectedRow = r;
    return;
  }
}

bool AZBar::Tick() {
  if (OpenFirst < 0) return false;
  // The 150th tick since the last reset closes the level.
  if (++TickCount < kTimeoutTicks) return false;
  Close();
  return true;
}
