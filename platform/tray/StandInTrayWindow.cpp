/*
 * A frame around one tool button that acts as the tray icon. A click on the button and a context
 * menu event both end in OpenMenu, which shows a menu owned elsewhere. Each show places the window
 * in the corner again.
 */
#include "platform/tray/StandInTrayWindow.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr int kMargin = 4;

}  // namespace

StandInTrayWindow::StandInTrayWindow()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), button_(new QToolButton(this)) {
  setObjectName(QStringLiteral("StandInTrayWindow"));
  setWindowTitle(QStringLiteral("Notification area"));
  // Never the window the program's last close waits for.
  setAttribute(Qt::WA_QuitOnClose, false);
  button_->setObjectName(QStringLiteral("trayIconButton"));
  button_->setIconSize(QSize(kIconSide, kIconSide));
  button_->setAutoRaise(true);
  button_->setFocusPolicy(Qt::NoFocus);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(button_);
  connect(button_, &QToolButton::clicked, this, &StandInTrayWindow::OpenMenu);
  adjustSize();
  // Fixed only once the layout holds the button, since the size hint comes from it.
  setFixedSize(sizeHint());
}

void StandInTrayWindow::SetIcon(const QIcon& icon) { button_->setIcon(icon); }

void StandInTrayWindow::SetToolTip(const QString& text) {
  button_->setToolTip(text);
  setWindowTitle(text);
}

void StandInTrayWindow::SetMenu(QMenu* menu) { menu_ = menu; }

void StandInTrayWindow::OpenMenu() {
  // menu_ is a QPointer, so this covers a menu not yet set and one its owner has deleted.
  if (!menu_) return;
  // Above the icon, as a notification area at the screen's foot opens it.
  const QPoint corner = button_->mapToGlobal(QPoint(0, 0));
  // With the icon's top at 1000 and a menu 200 high, the menu opens at 800. popup() returns at
  // once and does not wait for a choice.
  menu_->popup(QPoint(corner.x(), corner.y() - menu_->sizeHint().height()));
}

void StandInTrayWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  PlaceInCorner();
}

// An ignored close event leaves the window shown. Hiding through setVisible(false) sends no close
// event, so the icon can still be taken away by the program.
void StandInTrayWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void StandInTrayWindow::contextMenuEvent(QContextMenuEvent* event) {
  OpenMenu();
  event->accept();
}

void StandInTrayWindow::PlaceInCorner() {
  const QScreen* place = screen();
  if (!place) return;
  const QRect area = place->availableGeometry();
  // right() and bottom() are the last pixel inside the area: 1919 for one 1920 wide from 0. A
  // frame 60 wide then goes to 1919 - 60 - 4 = 1855.
  move(area.right() - frameGeometry().width() - kMargin, area.bottom() - frameGeometry().height() - kMargin);
}
