// The main window's skin: loading an archive, the picture readers and the
// background painting.

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "core/ProcessValues.h"
#include "mainwindow/TMainForm.h"

void TMainForm::LoadSkin(const QString& name) {
  // No skin picture is needed larger than the screen, or than the window
  // where it is larger still.
  const QSize screenSize = screen() ? screen()->size() : QSize();
  skinArchives_->SetPictureBound(screenSize.expandedTo(size()));
  skinLoader_->Load(name);
}

bool TMainForm::LoadImage(const QString& name, QImage& picture) {
  return skinArchives_->LoadImage(name, picture);
}

QImage TMainForm::LoadImage(const QString& name) { return skinArchives_->LoadImage(name); }

void TMainForm::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  FormPaint();
}

void TMainForm::FormPaint() {
  QPainter painter(this);
  skin_->Background().Paint(painter, size(), palette().color(QPalette::Window));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FormResize();
}

void TMainForm::FormResize() {
  if (!started_ || ApplicationClosing || resizing_) return;
  resizing_ = true;
  skin_->ReloadForResize();
  resizing_ = false;
}
