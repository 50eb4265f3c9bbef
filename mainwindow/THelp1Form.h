#pragma once
// The help window listing the commands and their shortcuts.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QImage>
#include <QWidget>

class THelp1Form : public QWidget {
  Q_OBJECT
 public:
  explicit THelp1Form(QWidget* owner = nullptr);
  ~THelp1Form() override;
  // The skin's window background; the window owns the copy.
  void SetBackgroundImage(const QImage& picture) { backgroundPicture_ = picture; }
  const QImage& BackgroundPicture() const { return backgroundPicture_; }

 private:
  QImage backgroundPicture_;
};
