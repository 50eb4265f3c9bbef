#pragma once
// The CD ripper: reads an audio CD, names its tracks and encodes them to MP3.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <QImage>

class TRipperForm : public QDialog {
  Q_OBJECT
 public:
  explicit TRipperForm(QWidget* owner = nullptr);
  ~TRipperForm() override;
  // The skin's window background; the window owns the copy.
  void SetBackgroundPicture(const QImage& picture) { backgroundPicture_ = picture; }
  const QImage& BackgroundPicture() const { return backgroundPicture_; }

 private:
  QImage backgroundPicture_;
};
