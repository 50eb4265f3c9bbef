#pragma once
// The main window as the settings dialog's "Colors and Fonts" page sees it:
// the fonts of its lists and station tree, and its window mode. A child of
// the main window; it registers with the settings dialog when made and lets
// go of it when the window goes.

#include <QObject>
#include <QPointer>

#include "settings/ColorsAndFontsTargets.h"

class TMainForm;
class TSettingsForm;

class MainFormColorsAndFontsTargets : public QObject, public ColorsAndFontsTargets {
  Q_OBJECT
 public:
  MainFormColorsAndFontsTargets(TMainForm& form, TSettingsForm* dialog);
  ~MainFormColorsAndFontsTargets() override;

  SkinFonts CurrentFonts() const override;
  void ApplyFonts(const SkinFonts& fonts) override;
  bool Windowed() const override;

 private:
  TMainForm& form_;
  QPointer<TSettingsForm> dialog_;
};
