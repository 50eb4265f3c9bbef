/*
 * Runs one table row at a time against the live main form: the row's command opens something,
 * which is measured against the primary screen and the minimum text size, photographed, closed by
 * simulated taps and reported as fault strings. Panel rows are handled in a straight line after
 * the command returns. The other rows are handled from a polling timer, because their command may
 * block in a modal loop until its window goes. Rows share the form and the settings, so each run
 * ends by closing leftovers or calling the row's undo before the next one starts.
 */
#include "tests/app/WindowCheckRows.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <algorithm>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/TSongSearchForm.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/WindowParking.h"
#include "playback/TMyQueue.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"
#include "tests/app/WindowInspection.h"

using namespace WindowInspection;

namespace {

constexpr int kWaitMs = 10000;
// How long a tap on a window without a closing control is given to close it.
constexpr int kShortWaitMs = 2000;

// Switches the option row and the stored password together. Switching off writes an empty password
// instead of removing the key.
void setLock(AccessLock which, bool on) {
  TOptionListModel& options = *GetFactory()->GetSettingsForm()->propertyList();
  options.setRowChecked(options.FindProperty(AccessPasswords::OptionOf(which)), on);
  TPropertyStorage::WriteString(QStringLiteral("TMainForm"), AccessPasswords::KeyOf(which),
                                on ? QStringLiteral("Secret") : QString());
}

// Windows a guest can see: parked ones stand off the screen on purpose.
QSet<QWidget*> shownWindows() {
  QSet<QWidget*> shown;
  // Qt still reports a minimized window as visible, so that state is tested separately.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && !window->isMinimized() && !WindowParking::IsParked(window))
      shown.insert(window);
  return shown;
}

// A widget has no window handle until its native window exists. Visible alone is not enough
// either: exposed means the window system has really put it on the screen.
bool exposed(QWidget* window) { return window->windowHandle() && window->windowHandle()->isExposed(); }

QRect screenRect() { return QGuiApplication::primaryScreen()->geometry(); }

// Closes the widget as a finger would: a popup by a tap beside it, else its closing control.
QStringList closeByTouch(QWidget* widget, QWidget* shownPart, const QString& controlName = QString()) {
  // The point (-8, -8) lies just outside the menu's top left corner, and a press outside an open
  // popup dismisses it.
  if (auto* menu = qobject_cast<QMenu*>(widget)) {
    QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(-8, -8));
  } else if (widget->windowType() == Qt::ToolTip) {
    Tap(widget);
  } else if (QWidget* control = controlName.isEmpty() ? TouchCloseControl(widget)
                                                      : widget->findChild<QWidget*>(controlName)) {
    QStringList faults;
    // Tap delivers its events straight to the control even when another window lies on top, so a
    // cover has to be looked for separately. It is reported even if the tap then closes the
    // widget.
    if (const QString cover = CoveredBy(control); !cover.isEmpty())
      faults << QStringLiteral("its closing control %1 lies under %2").arg(Describe(control), cover);
    Tap(control);
    // Waits on shownPart while events keep running, so a close that is finished later by the event
    // loop still counts.
    if (!QTest::qWaitFor([&] { return !shownPart->isVisible(); }, kWaitMs))
      faults << QStringLiteral("still open after tapping %1").arg(Describe(control));
    return faults;
  } else {
    // Without a closing control, a tap anywhere on it may close it (a screen saver).
    Tap(widget);
    if (QTest::qWaitFor([&] { return !shownPart->isVisible(); }, kShortWaitMs)) return {};
    return {QStringLiteral("no visible enabled control closes it by touch, nor a tap on it")};
  }
  if (QTest::qWaitFor([&] { return !shownPart->isVisible(); }, kWaitMs)) return {};
  return {qobject_cast<QMenu*>(widget) ? QStringLiteral("still open after a tap beside it")
                                       : QStringLiteral("still open after a tap on it")};
}

void shoot(const QString& path) {
  if (path.isEmpty()) return;
  // Painted now: the screen holds no stale pixels of a window that closed a moment ago.
  for (QWidget* window : shownWindows()) window->repaint();
  QGuiApplication::primaryScreen()->grabWindow(0).save(path);
}

QStringList inspect(QWidget* window, const QRect& frame, int minTextPixels) {
  // The frame comes from the caller because a panel inside the main window has no frame of its own
  // and needs its rectangle mapped to screen coordinates.
  QStringList faults = OutsideScreen(frame, screenRect());
  faults << SmallTexts(window, minTextPixels);
  return faults;
}

QStringList prefixed(const QWidget* window, const QStringList& faults) {
  QStringList result;
  for (const QString& fault : faults) result << Describe(window) + QStringLiteral(": ") + fault;
  return result;
}

}  // namespace

// Starts from 1000 as an upper bound and lowers it: sizes 18, 14 and 11 give 11. QFontInfo reports
// the font actually resolved, which can differ from the one requested.
int SmallestListFontPixels(TMainForm& form) {
  int smallest = 1000;
  const TQuivListControl* lists[] = {form.libraryControl(), form.songControl(), form.queue()};
  // Every font the skin gives a list, the small count line's included: the lists show all of them.
  for (const TQuivListControl* list : lists)
    for (int which = 0; which < kListFontCount; ++which)
      smallest = std::min(smallest, QFontInfo(list->DrawingFont(TListFont(which))).pixelSize());
  return smallest;
}

QStringList CheckWindowRow(TMainForm& form, const WindowCheckRow& row, const WindowCheckRun& run) {
  const int minTextPixels = run.minTextPixels;
  QStringList faults;
  if (row.panel) {
    row.open(form);
    QWidget* panel = row.panel(form);
    // The null test comes first, so a panel that was not found fails at once instead of being
    // waited for. Exposure is asked of the window that contains the panel.
    if (!panel || !QTest::qWaitFor([&] { return panel->isVisible() && exposed(panel->window()); }, kWaitMs)) {
      faults << QStringLiteral("the panel did not show");
    } else {
      faults << prefixed(panel,
                         inspect(panel,
                                 panel->isWindow() ? panel->frameGeometry()
                                                   : QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()),
                                 minTextPixels));
      shoot(run.shotPath);
      if (row.closesByTouch) faults << prefixed(panel, closeByTouch(panel, panel));
    }
    // Runs even when the panel did not show, since open may already have changed settings.
    if (row.undo) row.undo(form);
    return faults;
  }

  // Taken before the command runs; whatever is shown later and is not in this set counts as opened
  // by the row.
  const QSet<QWidget*> before = shownWindows();
  bool inspected = false;
  QTimer poll;
  poll.setInterval(20);
  // A modal window keeps the command waiting: it is inspected and closed from inside its loop.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The timer keeps ticking until the command has returned, so without this guard a window that
    // appears after the first inspection would be inspected as well.
    if (inspected) return;
    // The main form is taken out too, in case it was hidden or minimized at the snapshot and has
    // come back since.
    QSet<QWidget*> fresh = shownWindows() - before;
    fresh.remove(&form);
    if (!row.windowName.isEmpty())
      fresh.removeIf([&](QWidget* window) { return window->objectName() != row.windowName; });
    if (fresh.isEmpty()) return;
    // One window that is not yet exposed postpones the whole set to the next tick, so windows
    // opened together are inspected and pictured together.
    for (QWidget* window : fresh)
      if (!exposed(window)) return;
    // Set before the closing below, which runs the event loop while it waits.
    inspected = true;
    for (QWidget* window : fresh)
      faults << prefixed(window, inspect(window, window->frameGeometry(), minTextPixels));
    // The picture is taken before any window is moved or closed.
    shoot(run.shotPath);
    for (QWidget* window : fresh) {
      // Shifts the window by the distance between the two bottom right corners. On a 1024x768
      // screen a 400x300 frame at 100,100 ends at 499,399; the shift to 1023,767 is 524,368, so it
      // moves to 624,468. Menus are left where they popped up.
      if (run.leaveInCorner && !qobject_cast<QMenu*>(window))
        window->move(screenRect().bottomRight() - window->frameGeometry().bottomRight() + window->pos());
      faults << prefixed(window, closeByTouch(window, window, row.closeControl));
      // One that touch could not close is closed here, so a modal one lets its command return.
      if (window->isVisible()) window->close();
    }
  });
  // Must start before open: a modal command does not return until the timer's handler has closed
  // its window.
  poll.start();
  row.open(form);
  // For a command that returned at once, the timer fires during this wait. After a modal one,
  // inspected is normally set already and the wait ends immediately.
  if (!QTest::qWaitFor([&] { return inspected; }, kWaitMs)) faults << QStringLiteral("no window opened");
  poll.stop();
  // Whatever the row left open goes, so the next row starts from the bare main window.
  for (QWidget* window : shownWindows() - before)
    if (window != &form) window->close();
  if (row.undo) row.undo(form);
  return faults;
}

// Fields are positional: name, open, panel, undo, windowName, closeControl, closesByTouch. A row
// without a panel function takes the new-window path. The main window row opens nothing and
// returns the form itself as its panel.
std::vector<WindowCheckRow> WindowCheckRows() {
  auto songSearch = [](TMainForm& form) { form.menuSearchButtonClick(); };
  return {
      {"main window", [](TMainForm&) {}, [](TMainForm& form) -> QWidget* { return &form; }, nullptr,
       QString(), QString(), false},
      {"news panel", [](TMainForm&) {},
       [](TMainForm& form) { return form.findChild<QWidget*>(QStringLiteral("InfoPanel")); }},
      {"settings password",
       [](TMainForm& form) {
         // The lock goes on before the command that should meet it, and undo takes it off before
         // the later settings row runs the same command.
         setLock(AccessLock::Settings, true);
         form.settingsButtonClick();
       },
       nullptr, [](TMainForm&) { setLock(AccessLock::Settings, false); }},
      {"exit password",
       [](TMainForm& form) {
         setLock(AccessLock::Exit, true);
         form.exitButtonClick();
       },
       nullptr, [](TMainForm&) { setLock(AccessLock::Exit, false); }},
      {"settings", [](TMainForm& form) { form.settingsButtonClick(); }},
      {"song search", songSearch},
      {"song search with touch keyboard",
       [](TMainForm& form) {
         form.menuSearchButtonClick();
         // Looked up after the search command has run. If the button is not found, the row still
         // checks the windows that did open.
         if (auto* keys =
                 GetFactory()->GetSongSearchForm()->findChild<QPushButton*>(QStringLiteral("KeyboardBtn")))
           keys->click();
       }},
      {"radio panel", [](TMainForm& form) { form.radioButtonClick(); },
       [](TMainForm& form) { return form.findChild<QWidget*>(QStringLiteral("radioPanel")); }},
      {"station menu",
       [](TMainForm& form) {
         form.radioButtonClick();
         // The menu is requested by emitting the tree's own signal, with a point in the tree's
         // coordinates. Without the tree no menu appears and the row reports that no window
         // opened.
         auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView"));
         if (tree) emit tree->customContextMenuRequested(QPoint(10, 10));
       },
       nullptr, [](TMainForm& form) { form.radioButtonClick(); }},
      {"add radio station", [](TMainForm& form) { form.AddRadioStation1Click(); }},
      {"screen saver", [](TMainForm& form) { form.ScreenSaverActionExecute(); }},
      {"cd ripper", [](TMainForm& form) { form.ripCDButtonClick(); }},
      {"playlist manager", [](TMainForm& form) { form.PlaylistButton1Click(); }},
      {"modify queue", [](TMainForm& form) { form.ModifyQueueClick(); }},
      {"duplicates finder", [](TMainForm& form) { form.Findduplicates1Click(); }},
      {"tag editor", [](TMainForm& form) { form.menuChangeID3TagsClick(); }},
      {"rename file", [](TMainForm& form) { form.RenameFile1Click(); }},
      {"cover finder",
       [](TMainForm& form) { form.FindCoverArtClick(SongEditCommands::CoverScope::SelectedSong); }},
      {"updates", [](TMainForm&) { GetFactory()->GetSettingsForm()->updatesButtonClick(); }},
      {"volume", [](TMainForm& form) { form.volumeButton1Click(); }},
      {"help", [](TMainForm& form) { form.helpButtonClick(); }},
      {"song list menu",
       [](TMainForm& form) {
         QTest::mouseClick(form.songControl(), Qt::RightButton, {}, form.songControl()->rect().center());
       }},
      {"library menu",
       [](TMainForm& form) {
         // Calls the form's mouse-up handler directly with a global position, while the song list
         // and queue rows send a real right click in widget coordinates.
         form.QuivLibraryControlMouseUp(
             Qt::RightButton, form.libraryControl()->mapToGlobal(form.libraryControl()->rect().center()));
       }},
      {"queue menu",
       [](TMainForm& form) {
         QTest::mouseClick(form.queue(), Qt::RightButton, {}, form.queue()->rect().center());
       }},
      {"tray menu",
       [](TMainForm& form) {
         // The system shows it at its icon, in a corner of the screen.
         if (auto* tray = form.findChild<QMenu*>(QStringLiteral("TrayMenu")))
           tray->popup(screenRect().bottomRight());
       }},
  };
}
