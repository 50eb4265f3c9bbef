#pragma once
// The second-monitor window for full-screen video and visualisation.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TSpectrumForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSpectrumForm(QWidget* owner = nullptr);
  ~TSpectrumForm() override;
};
