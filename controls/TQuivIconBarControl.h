#pragma once
// An icon bar of the main window: a dock of command icons along one edge of
// the window (or free), drawn from the skin.

#include <QWidget>

class TQuivIconBarControl : public QWidget {
  Q_OBJECT
 public:
  explicit TQuivIconBarControl(QWidget* parent = nullptr);
  ~TQuivIconBarControl() override;
};
