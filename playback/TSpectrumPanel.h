#pragma once
// The spectrum panel of the main window: the bars of the playing sound.

#include <QWidget>

class TSpectrumPanel : public QWidget {
  Q_OBJECT
 public:
  explicit TSpectrumPanel(QWidget* parent = nullptr);
  ~TSpectrumPanel() override;
};
