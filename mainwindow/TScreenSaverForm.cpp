#include "mainwindow/TScreenSaverForm.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

#include "playback/TMyQueue.h"

TScreenSaverForm::TScreenSaverForm(QWidget* owner) : QWidget(owner), queue_(new TMyQueue(this)) {
  setObjectName(QStringLiteral("ScreenSaverForm"));
  queue_->setObjectName(QStringLiteral("Queue"));
  // Waking the player from the screensaver never ends it, whatever else shows.
  setAttribute(Qt::WA_QuitOnClose, false);
}

TScreenSaverForm::~TScreenSaverForm() {
  // Deleted while showing (the player closes): the waiting ShowModal returns.
  if (modal_) modal_->quit();
}

void TScreenSaverForm::ShowModal() {
  if (isVisible()) return;
  QEventLoop loop;
  modal_ = &loop;
  const QPointer<TScreenSaverForm> alive(this);
  // The presses go to the child under the pointer or with the focus; the
  // application's filter sees them all before they arrive.
  qApp->installEventFilter(this);
  setWindowModality(Qt::ApplicationModal);
  showFullScreen();
  if (isVisible()) loop.exec();
  if (!alive) return;
  qApp->removeEventFilter(this);
  modal_ = nullptr;
}

bool TScreenSaverForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::TouchBegin: {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (!modal_ || !widget || (widget != this && !isAncestorOf(widget))) break;
      close();
      return true;  // the press only wakes the player
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TScreenSaverForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimised window still counts as showing.
  if (modal_ && !isVisible()) modal_->quit();
}
