// The main window's skin: loading an archive, the picture readers and the
// background painting.

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "core/ProcessValues.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinLoader.h"
#include "mainwindow/skin/WindowSkin.h"

void TMainForm::LoadSkin(const QString& name) {
  // No skin picture is needed larger than the screen, or than the window
  // where it is larger still.
  const QSize screenSize = screen() ? screen()->size() : QSize();
  parts_->skinArchives->SetPictureBound(screenSize.expandedTo(size()));
  parts_->skinLoader->Load(name);
}

bool TMainForm::LoadImage(const QString& name, QImage& picture) {
  return parts_->skinArchives->LoadImage(name, picture);
}

QImage TMainForm::LoadImage(const QString& name) { return parts_->skinArchives->LoadImage(name); }

// The form's paint: the skin's background.
void TMainForm::paintEvent(QPaintEvent* event) {
  Q_UNUSED(event);
  QPainter painter(this);
  parts_->skin->Background().Paint(painter, size(), palette().color(QPalette::Window));
}

// The form's resize: the skin laid out again for the new size.
void TMainForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!parts_->started || ApplicationClosing || parts_->resizing) return;
  parts_->resizing = true;
  parts_->skin->ReloadForResize();
  parts_->resizing = false;
}
