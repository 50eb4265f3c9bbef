#pragma once
// The on-screen touch keyboard of the song search and the password windows:
// keys drawn from a layout and scaled to the widget, each press posted as a
// key event to the widget that has the focus.

#include <QWidget>

class TTouchKeyboard : public QWidget {
  Q_OBJECT
 public:
  explicit TTouchKeyboard(QWidget* parent = nullptr);
  ~TTouchKeyboard() override;

  // The layout from the ini file at path, written first from the designed
  // layout when the file is missing; a file that cannot be read is logged and
  // the designed layout is used.
  void LoadLayoutFile(const QString& path);
  // The fixed layout of the password windows, with accented letters on a long press.
  void UsePasswordLayout();
};
