#include "mainwindow/TScreenSaverForm.h"

#include "playback/TMyQueue.h"

TScreenSaverForm::TScreenSaverForm(QWidget* owner) : QWidget(owner), queue_(new TMyQueue(this)) {
  setObjectName(QStringLiteral("ScreenSaverForm"));
  queue_->setObjectName(QStringLiteral("Queue"));
}

TScreenSaverForm::~TScreenSaverForm() = default;
