#pragma once
// The volume dialog: playback, preview and microphone levels.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TVolumeForm : public QDialog {
  Q_OBJECT
 public:
  explicit TVolumeForm(QWidget* owner = nullptr);
  ~TVolumeForm() override;
};
