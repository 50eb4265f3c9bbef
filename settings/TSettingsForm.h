#pragma once
// The settings dialog: the option list and its effects, presets, devices,
// equaliser, skins, languages, colours, fonts, library roots and more.

#include <QWidget>

class TSettingsForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSettingsForm(QWidget* parent = nullptr);
  ~TSettingsForm() override;
};
