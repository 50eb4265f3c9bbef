/*
 * Looks at live widgets from outside and reports what a guest would trip over: frames off the
 * screen, text that is too small, controls hidden under something else. It also finds the control
 * most likely to close a window and taps it. Checks return descriptions of faults, and an empty
 * result means nothing was found. The functions keep no state between calls, and fault texts name
 * widgets through one shared description.
 */
#include "tests/app/WindowInspection.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QWidget>

namespace WindowInspection {

namespace {

// Gives position then size, such as "624,468 400x300".
QString rectText(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The text a widget shows itself; empty for widgets without text of their own.
QString shownText(const QWidget* w) {
  // A label showing a picture counts as having no text, so its font size is not checked.
  if (const auto* label = qobject_cast<const QLabel*>(w))
    return label->pixmap().isNull() ? label->text() : QString();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w))
    return edit->text().isEmpty() ? edit->placeholderText() : edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentText();
  if (const auto* group = qobject_cast<const QGroupBox*>(w)) return group->title();
  // The first tab stands for the whole bar, as the first captioned action does for a menu and the
  // first cell for an item view.
  if (const auto* tabs = qobject_cast<const QTabBar*>(w))
    return tabs->count() > 0 ? tabs->tabText(0) : QString();
  if (const auto* menu = qobject_cast<const QMenu*>(w)) {
    for (const QAction* action : menu->actions())
      if (!action->text().isEmpty()) return action->text();
    return QString();
  }
  if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
    const QAbstractItemModel* model = view->model();
    return model && model->rowCount() > 0 ? model->index(0, 0).data().toString() : QString();
  }
  return QString();
}

// Zero-sized widgets can still be visible to Qt, so the size is tested too.
bool shown(const QWidget* w) { return w->isVisible() && w->width() > 0 && w->height() > 0; }

}  // namespace

// The whole frame must fit. On a 1024x768 screen, a frame 400 wide at x 700 reaches 1099, past the
// last column 1023, and is reported.
QStringList OutsideScreen(const QRect& frame, const QRect& screen) {
  if (screen.contains(frame)) return {};
  return {QStringLiteral("frame %1 outside screen %2").arg(rectText(frame), rectText(screen))};
}

// Yields class, object name and up to 30 characters of text, as in QPushButton "KeyboardBtn"
// 'Keys'; the quoted text is dropped when there is none.
QString Describe(const QWidget* widget) {
  QString text = shownText(widget).left(30);
  return QStringLiteral("%1 \"%2\"%3")
      .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
           text.isEmpty() ? QString() : QStringLiteral(" '") + text + QLatin1Char('\''));
}

QStringList SmallTexts(QWidget* root, int minPixels) {
  QStringList faults;
  // findChildren leaves out the root, which is added by hand because a menu or a single label
  // carries its text itself.
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    if (!shown(w) || shownText(w).trimmed().isEmpty()) continue;
    // QFontInfo gives pixels even for a font set in points, where QFont itself would answer -1. A
    // size equal to the minimum passes.
    const int pixels = QFontInfo(w->font()).pixelSize();
    if (pixels < minPixels)
      faults << QStringLiteral("%1: text %2 px under %3 px").arg(Describe(w)).arg(pixels).arg(minPixels);
  }
  return faults;
}

QWidget* TouchCloseControl(QWidget* root) {
  // Words of the captions and names of controls that close a window, the surest first.
  static const QRegularExpression closing(
      QStringLiteral("^(close|cancel|exit|back|done|x|\u00d7|ok|no)$|close|cancel|exit"),
      QRegularExpression::CaseInsensitiveOption);
  QWidget* found = nullptr;
  // 99 means no match. Only a strictly lower rank replaces the find, so unmatched widgets are
  // never chosen and the first of equals stays.
  int foundRank = 99;
  const QList<QWidget*> widgets = root->findChildren<QWidget*>();
  for (QWidget* w : widgets) {
    if (!shown(w) || !w->isEnabled()) continue;
    // Buttons, and the custom picture buttons that are plain widgets.
    const auto* button = qobject_cast<QAbstractButton*>(w);
    const bool pictureButton =
        QString::fromLatin1(w->metaObject()->className()).contains(QStringLiteral("Button"));
    if (!button && !pictureButton) continue;
    QString caption = button ? button->text() : QString();
    // Removes the shortcut mark, without which "E&xit" would not match "exit".
    caption.remove(QLatin1Char('&'));
    caption = caption.trimmed();
    const QString name = w->objectName();
    int rank = 99;
    // A closing caption ranks 0, a closing object name 1, and "ok" or "no" 2, since those also
    // answer questions. The name counts only when the caption does not match: a CloseButton
    // captioned "OK" gets 2, one with a picture and no caption gets 1.
    if (!caption.isEmpty() && closing.match(caption).hasMatch()) {
      rank = caption.compare(QStringLiteral("ok"), Qt::CaseInsensitive) == 0 ||
                     caption.compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0
                 ? 2
                 : 0;
    } else if (closing.match(name).hasMatch()) {
      rank = 1;
    }
    if (rank < foundRank) {
      found = w;
      foundRank = rank;
    }
  }
  return found;
}

// Asks which of the program's widgets is topmost at the control's centre. A child of the control
// counts as the control itself; an empty result means uncovered.
QString CoveredBy(QWidget* control) {
  QWidget* touched = QApplication::widgetAt(control->mapToGlobal(control->rect().center()));
  if (touched == control || control->isAncestorOf(touched)) return {};
  return touched ? Describe(touched->window()) : QStringLiteral("no window of the player");
}

// Sends press and release directly to the widget at its centre, whatever lies above it, so callers
// that care use CoveredBy first.
void Tap(QWidget* control) {
  const QPoint centre = control->rect().center();
  QTest::mousePress(control, Qt::LeftButton, {}, centre);
  QTest::mouseRelease(control, Qt::LeftButton, {}, centre);
}

}  // namespace WindowInspection
