#pragma once
// The state of the library browser's letter jump bar: its letters, which of
// them (and which two-letter beginnings) start some row of the shown
// sub-library, the letter under the finger, the open second level and its
// time-out, and the jump a tap makes. It works on the browse tree alone; the
// browser lays it out, draws it and feeds it input.

#include <QString>
#include <vector>

class TBrowseTree;
class TLibrary;

class AZBar {
 public:
  // Paint-timer ticks after which an untouched second level closes.
  static constexpr int kTimeoutTicks = 150;
  // "#", A to Z, then Æ, Ø and Å.
  static QString DefaultLetters();

  AZBar();

  // Stores the letters; the tables are rebuilt at the next Refresh.
  void SetCharacters(const QString& letters);
  const QString& Letters() const { return letters_; }
  int Count() const { return int(letters_.size()); }

  // The text a row is indexed under: with grouped, its first sub-item's
  // caption ("Various Artists" for a various one), else the row's key.
  static QString RowName(const TLibrary& library, int index, bool grouped);

  // Rebuilds both tables from the rows of library (none: all dim) and shows
  // the first level.
  void Refresh(const TLibrary* library, bool grouped);

  bool FirstSet(int i) const;
  bool SecondSet(int first, int k) const;

  // The cells of the shown level: their number, label and brightness.
  int CellCount() const;
  QString CellLabel(int i) const;
  bool CellBright(int i) const;

  // A tap on the hover letter (step by step as a touch does it): opens or
  // narrows a level and jumps the tree's current sub-library to the first
  // matching row, choosing it. rowHeight sets the scroll position. True when
  // anything changed.
  bool Tap(TBrowseTree& tree, int rowHeight);
  // One paint-timer tick; true when the second level closed.
  bool Tick();
  void Close();

  int HoverLetter = -1;
  int OpenFirst = -1;
  int OpenSecond = -1;
  int TickCount = 0;

 private:
  // The letter position a character indexes, -1 when none; digits give "#".
  int PositionOf(QChar upper) const;
  int HashPosition() const { return int(letters_.indexOf(QLatin1Char('#'))); }
  void Jump(TBrowseTree& tree, int rowHeight) const;

  QString letters_;
  std::vector<unsigned char> first_;
  std::vector<unsigned char> second_;  // n x n, row-major by first letter
};
