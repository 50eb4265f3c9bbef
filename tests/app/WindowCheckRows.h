#pragma once
// The table of every window, dialog, panel and menu of the player, each opened by the program's own
// command, and how one row is checked: the window that command brings up is inspected on the
// screen it appears on and closed again by touch.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;
class TMainForm;

struct WindowCheckRow {
  const char* name;
  // Runs the command that opens the window (it may wait in a modal loop until the window closes).
  std::function<void(TMainForm&)> open;
  // For a panel of the main window: the panel, inspected in place of a new window.
  std::function<QWidget*(TMainForm&)> panel = nullptr;
  // Puts back what open changed beyond the window (a password, a timer).
  std::function<void(TMainForm&)> undo = nullptr;
  // The object name of the window the row is about, where its command brings up others beside it.
  QString windowName = QString();
  // The object name of the control that closes the window, where its caption does not say so.
  QString closeControl = QString();
  // False for the main window: its closing control ends the player.
  bool closesByTouch = true;
};

std::vector<WindowCheckRow> WindowCheckRows();

// How a row is run: the smallest text allowed, where a picture of the screen goes (none when
// empty), and whether each window is moved into the screen's bottom-right corner before it closes,
// as a venue that placed its windows there leaves them in the settings.
struct WindowCheckRun {
  int minTextPixels = 0;
  QString shotPath;
  bool leaveInCorner = false;
};

// Opens the row's window, checks it against the primary screen and closes it; the faults found.
QStringList CheckWindowRow(TMainForm& form, const WindowCheckRow& row, const WindowCheckRun& run);

// The pixel size of the smallest font the skin gives the lists' texts.
int SmallestListFontPixels(TMainForm& form);
