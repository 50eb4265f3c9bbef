#include "mainwindow/covers/CoverWindow.h"

#include <QBoxLayout>

#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/WindowParking.h"
#include "platform/zoom/WindowZoom.h"

CoverWindow::CoverWindow(QWidget* owner) : QWidget(owner) {
  // Placed and sized on the skin's cover rectangles.
  WindowZoom::LeaveAsDesigned(this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Made once and kept: closing one must not end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
}

void CoverWindow::SetBorderPanel(QWidget* panel, QBoxLayout* inside) {
  panel_ = panel;
  inside_ = inside;
  panel_->setAutoFillBackground(true);
  ApplyBorder();
}

void CoverWindow::SetBorderColor(TColor color) {
  borderColor_ = color;
  ApplyBorder();
}

// The panel shows its colour only in the one-pixel margin around the picture.
void CoverWindow::ApplyBorder() {
  if (!panel_) return;
  QPalette look = panel_->palette();
  look.setColor(QPalette::Window, borderColor_ != 0 ? ColorToQColor(borderColor_) : QColor(Qt::black));
  panel_->setPalette(look);
  const int width = borderColor_ != 0 ? 1 : 0;
  inside_->setContentsMargins(width, width, width, width);
}

void CoverWindow::CoverClicked() {
  QWidget* main = GetFactory()->GetMainWindow();
  if (main && main->isEnabled() && main->isVisible()) main->activateWindow();
  WindowParking::Park(this);
}

void CoverWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (ApplicationClosing) return;
  QWidget* main = GetFactory()->GetMainWindow();
  if (!main || !main->isVisible()) return;
  if (QWidget* active = main->focusWidget()) active->setFocus();
}
