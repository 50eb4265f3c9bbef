#pragma once
// A slider for fingers that shows its position beside the handle, so the operator reads the
// value without a separate label. A slider whose value is not its own to set (the random
// playback volume while one volume serves all songs) hides it.

#include <QSlider>

class TTouchTrackBar : public QSlider {
  Q_OBJECT
 public:
  explicit TTouchTrackBar(QWidget* parent = nullptr);

  bool ShowValues() const { return showValues_; }
  void SetShowValues(bool on);
  // The text drawn beside the handle; empty while the values are hidden.
  QString ValueText() const;
  // A finger lands between the steps: the step nearest to position, within the range.
  int NearestStep(int position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool showValues_ = true;
};
