#pragma once
// The settings dialog: the option list and its effects, presets, devices,
// equaliser, skins, languages, colours, fonts, library roots and more.
// Its option interface is static so that every part of the player (worker
// threads included) can ask an option without holding the dialog.

#include <QImage>
#include <QWidget>
#include <memory>

#include "core/OptionFlags.h"

class AudioValues;
class OptionEffects;
class OptionTargets;
class TOptionListModel;
class QTabWidget;
namespace Ui {
class TSettingsForm;
}

class TSettingsForm : public QWidget {
  Q_OBJECT
 public:
  // Builds the option list and loads its states from the settings store.
  explicit TSettingsForm(QWidget* parent = nullptr);
  ~TSettingsForm() override;

  static int FindProperty(const QString& key) { return OptionFlags::FindProperty(key); }
  static bool isPropertyOn(const QString& key) { return OptionFlags::isPropertyOn(key); }
  static bool isPropertyEnabled(const QString& key) { return OptionFlags::isPropertyEnabled(key); }
  static void setProperty(const QString& key, bool on) { OptionFlags::setProperty(key, on); }
  static void setProperty(const QString& key, bool on, bool enabled) {
    OptionFlags::setProperty(key, on, enabled);
  }

  // The option list (named "propertyListBox", which its translation looks for).
  TOptionListModel* propertyList() const { return propertyList_; }

  // The sound values of the equaliser and audio pages, which the playback reads from any thread.
  AudioValues* audioValues() const { return audioValues_; }

  void SaveSettings();

  // --- Calls of the main window's first showing and tick, in their fixed
  // order; the settings pages that own them fill them.
  void PostInit();
  // Whether the dialog asks for its standard settings on this start.
  bool StandardSettingsWanted() const { return false; }
  void StandardSettings();
  void visualComboBoxChange();
  void checkForUpdates();
  // Shows the dialog modally on one page (1: the music roots), or on every page with -1.
  void ShowPage(int page);
  QTabWidget* pageControl() const;
  // Fills the roots list: one row per root with its name, folder and tick.
  void SetRootRows(const QStringList& names, const QStringList& paths, const QList<bool>& checked);
  // Whether the dialog was ever shown; its position is saved on close only then.
  bool WasShown() const { return shown_; }
  // Saves every setting, and the position when the dialog was ever shown.
  void FormCloseQuery();
  // The skin's dialog background; the dialog owns the copy.
  void SetBackgroundPicture(const QImage& picture) {
    backgroundPicture_ = picture;
    backgroundBitmap_ = QImage();
  }
  const QImage& BackgroundPicture() const { return backgroundPicture_; }
  // --- The option list's skin buttons and effects (TSettingsFormProperties.cpp).
  // One row per skin button right after "Buttons", ticked from [Buttons]; the
  // button's visibility follows its tick.
  void AddIconBarButtons(const QList<QWidget*>& buttons);
  // Drops the rows of the previous skin's buttons.
  void RemoveIconBarButtons(const QList<QWidget*>& buttons);
  // What the effects change outside the dialog; null to let go of it.
  void SetOptionTargets(OptionTargets* targets);
  OptionEffects& Effects() { return *effects_; }
  // The number of songs the queue takes from guests; 0 means no limit.
  int QueueSize() const;

 public slots:
  // Applies the option of the selected row to the running program.
  void propertyListBoxClickCheck();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void SetupPropertyList();
  void WireOptionEffects();

  std::unique_ptr<Ui::TSettingsForm> ui_;
  bool shown_ = false;
  QImage backgroundPicture_;
  // The picture stretched to the client size, rebuilt when the size changes.
  QImage backgroundBitmap_;
  TOptionListModel* propertyList_;
  AudioValues* audioValues_;
  std::unique_ptr<OptionEffects> effects_;
  bool effectsWired_ = false;
};
