#pragma once
// The web cover search: finds album pictures on the web for a song.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

class TCoverFinderForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCoverFinderForm(QWidget* owner = nullptr);
  ~TCoverFinderForm() override;
};
