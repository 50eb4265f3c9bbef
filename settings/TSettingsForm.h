#pragma once
// The settings dialog: the option list and its effects, presets, devices,
// equaliser, skins, languages, colours, fonts, library roots and more.
// It lives from the main window's construction to the end of the run, hidden
// between showings, and is the live holder of most configuration.
// Its option interface is static so that every part of the player (worker
// threads included) can ask an option without holding the dialog.

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "core/OptionFlags.h"
#include "library/MusicRootCommands.h"
#include "library/MusicRoots.h"
#include "playback/QueueSizeValue.h"
#include "settings/SettingsFormServices.h"
#include "settings/StationAddingPartner.h"
#include "settings/VisualisationEntry.h"

class AudioSettingsPage;
class SoundMixer;
class TLineCombo;
class AudioSettingsTargets;
class AudioValues;
class ColorsAndFontsPage;
class ColorsAndFontsTargets;
class FontColorChooser;
class OptionEffects;
class OptionTargets;
class RootsPageDialog;
class SettingsFormHooks;
class ServicePages;
class ServicePagesTargets;
class TOptionListModel;
class TWindowMagnet;
class QTabWidget;
class QTreeWidget;
class TMyQueue;
class TQuivLibraryControl;
class TQuivSongControl;
class TUpdatesForm;
class UpdateCheck;
namespace Ui {
class TSettingsForm;
}

class TSettingsForm : public QWidget {
  Q_OBJECT
 public:
  // Loads every setting of the dialog from the settings store; a failure is
  // logged and leaves the dialog usable.
  explicit TSettingsForm(QWidget* parent = nullptr, SettingsFormServices services = {});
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
  // The equaliser and audio pages bound to those values.
  AudioSettingsPage& AudioPage() { return *audioPage_; }
  // What the audio pages change in the player; null to let go of it.
  void SetAudioTargets(AudioSettingsTargets* targets);
  // The remote-control and streaming pages, and what they change; null to let go of it.
  ServicePages& Services() { return *servicePages_; }
  void SetServiceTargets(ServicePagesTargets* targets);

  // The music roots of the roots page; row i is sub-library i of the library.
  MusicRoots& Roots() { return roots_; }
  const MusicRoots& Roots() const { return roots_; }
  // Refills the roots list from the roots (after they changed outside the page).
  void FillRootsList();

  // The hand-overs to the main window; null (the default) while there is none. It must outlive
  // the dialog or be unset first.
  void SetHooks(SettingsFormHooks* hooks) { hooks_ = hooks; }
  SettingsFormHooks* Hooks() const { return hooks_; }
  // The main window's part of adding a station; null (the default) while there is none. It must
  // outlive the dialog or be unset first.
  void SetStationAddingPartner(StationAddingPartner* partner) { stationAdding_ = partner; }
  // The library the roots page's commands change (the main window's); it
  // must outlive its use here. Until given, the commands change the roots
  // list only, and log what they could not do to a library.
  void SetRootLibrary(MusicRootLibrary& library);
  // The library is going: back to changing the roots list only.
  void DetachRootLibrary();

  // Writes every setting of the dialog to the settings store.
  void SaveSettings();

  // --- Calls of the main window's first showing and tick, in their fixed
  // order; the settings pages that own them fill them.
  void PostInit();
  // The first-run option set (TSettingsFormPresets.cpp), applied by PostInit on
  // a fresh installation; the dialog stays open.
  void StandardSettings();
  // --- The visualisation choice of the "More Options" page (TSettingsFormVisuals.cpp) ----------
  // Applies the choice: the selected plug-in in "Choose from list", else the built-in bars (-1).
  void visualComboBoxChange();
  void visualSliderStateChanged();
  // Fills the list (sorted) and restores the stored selection and mode, without applying them.
  void FillVisualisations(const QList<VisualisationEntry>& entries, int selected, bool fromList);
  // The selected item's plug-in path or renderer identifier; empty without a selection.
  QString SelectedVisualisation() const;
  // The next visualisation: "Classic", then each item of the list in turn, then "Classic" again.
  void NextVisualisation();
  // The switch stands on "Choose from list" (a plug-in draws) rather than "Classic" (the bars).
  bool VisualFromList() const;

  // --- The microphone line and its slider (TSettingsFormMixer.cpp) ----------------------------
  int MicrophonePosition() const;
  // Moves the microphone slider; its handler sets the line.
  void SetMicrophonePosition(int position);
  // The microphone line can be set: its slider is enabled.
  bool MicrophoneAvailable() const;
  TLineCombo& MicroPhoneLine() { return *microPhoneLine_; }
  TLineCombo& MasterLine() { return *masterLine_; }
  // The audio page's song-preview switch.
  bool PreviewOn() const;
  // --- The update check of the "More Options" page (TSettingsFormUpdates.cpp) ----------------
  // The start-up check: returns at once; the updates window opens once a newer version is read.
  void checkForUpdates();
  // Asks the update site and waits (the window paints meanwhile): a newer version than the own one.
  bool isUpdatesAvailable();
  // "Get updates": checks, then always shows the updates window.
  void updatesButtonClick();
  // The window both show; it must outlive the dialog or be unset first (null).
  void SetUpdatesWindow(TUpdatesForm* window) { updatesWindow_ = window; }
  UpdateCheck& Updates() { return *updateCheck_; }
  // Shows the dialog modally on one page (1: the music roots), or on every page with -1.
  void ShowPage(int page);
  QTabWidget* pageControl() const;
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
  // The "Colors and Fonts" page's preview lists and station tree; every skin
  // load hands them the skin's list pieces, fonts and tree colour.
  TQuivLibraryControl* PreviewLibrary() const;
  TQuivSongControl* PreviewSongs() const;
  TMyQueue* PreviewQueue() const;
  QTreeWidget* StationTree() const;
  // The "Colors and Fonts" page, and what it needs of the main window (null to let go of it).
  ColorsAndFontsPage& ColorsAndFonts() { return *colorsAndFonts_; }
  void SetColorsAndFontsTargets(ColorsAndFontsTargets* targets);
  // Loads the skin selected in the skins list into the main window
  // (TSettingsFormSkins.cpp).
  void SkinsComboBoxChange();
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
  // That number as the playback reads it, following the spinner on every change.
  const QueueSizeValue& queueSizeValue() const { return queueSizeValue_; }

  // Enables or disables the dialog's combo boxes, radio buttons, option list,
  // buttons and switches; sliders, spinners, edits, the roots list and the
  // close button keep their state.
  void EnableControls();
  void DisableControls();

  // The language list as the main window found it, with the language in use selected.
  void SetLanguageItems(const QStringList& names, int selected);
  // The operator chose an item of the language list (TSettingsFormLanguage.cpp):
  // "Add language" makes a new language file; any language ends in a restart.
  void languageComboBoxChange();

  // The library layout of the selected sort item, and the one in use
  // (TSettingsFormSort.cpp); the scans read the one in use from any thread.
  int GetSortMode() const;
  static int SortModeOfIndex(int index);
  int LibraryViewMode() const { return libraryViewMode_.load(); }
  // Writes the library file, then reads it again in the selected layout.
  void sortComboBoxChange();
  // Empties the library and reads it again in this layout; the number of ticked roots.
  int StartImportOfLibrary(int sortMode);
  // The full path of every skin file the scan found.
  const QStringList& SkinFiles() const { return skinFiles_; }

 public slots:
  // Applies the option of the selected row to the running program.
  void propertyListBoxClickCheck();
  void addRadioClick();
  void SpeedButton1Click();  // "Help"
  void playlistManagerButtonClick();
  void SpeedButton2Click();  // the close button
  // "Reset settings": asked first; yes ends the player, which starts again with new settings.
  void resetSettingsButtonClick();
  // "Party settings" and "Admin settings": fixed option sets, then the dialog closes.
  void partyButtonClick();
  void adminButtonClick();
  // Every check of the option list to and from UserMode.ini in the data folder
  // (TSettingsFormUserModes.cpp); the load runs the effects of the changed ones.
  void SaveUserButtonClick();
  void LoadUserButtonClick();
  void FormActivate();
  // Roots page: the buttons follow the selection.
  void RootsListBoxClick();
  void AddRootButtonClick();
  void DeleteRootButtonClick();
  void RebuildLibraryButtonClick();
  void RefreshLibraryButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  friend class RootsPageDialog;

  void SetupPropertyList();
  // Sets each option in order through setProperty, so its effect runs at once.
  void ApplyPreset(const QString& name, const std::vector<std::pair<QString, bool>>& settings);
  // Parks both cover windows when the browser's covers are now off.
  void ParkCoversWhenHidden();
  void WireOptionEffects();
  void ConnectVisualChoice();
  void SetupMixerLines();
  void ShowVisualMode();
  void ConnectUpdateCheck();
  void UpdateCheckFinished(bool newer);
  // Constructor steps, in their order.
  void LoadOptionStates();
  void LoadRoots();
  void LoadStreamingAccount();
  void LoadMoreOptions();
  void LoadDevices();
  void StartSkinScan();
  void SelectConfiguredSkin();
  void ConnectSkinAndSortChoices();
  // The queue-size value follows the spinner, whoever moves it (TSettingsFormQueueSize.cpp).
  void BindQueueSize();
  void FormShow();
  void PreparePreviews();
  void DressPreviews();
  void SetupColorsAndFontsPage();
  void SaveRoots();
  void RootsListViewItemChanged(int row, bool checked);
  QList<QWidget*> SwitchableControls() const;
  // Language choice steps (TSettingsFormLanguage.cpp).
  bool AddLanguage();
  void SelectLanguageItem(const QString& name);
  void RestartForLanguage();

  std::unique_ptr<Ui::TSettingsForm> ui_;
  TWindowMagnet* magnet_ = nullptr;
  bool shown_ = false;
  // Compared by the language change; nothing else sets it.
  int languageIndexMemo_ = -1;
  // The language item shown before the operator's choice; a choice that comes
  // to nothing selects it again.
  int languageInUse_ = -1;
  bool firstRunHintShown_ = false;
  std::atomic<int> libraryViewMode_{7};
  QStringList skinFiles_;
  QString playListPath_;
  QString rootsPath_;
  QImage backgroundPicture_;
  // The picture stretched to the client size, rebuilt when the size changes.
  QImage backgroundBitmap_;
  TOptionListModel* propertyList_;
  AudioValues* audioValues_;
  std::unique_ptr<AudioSettingsPage> audioPage_;
  QueueSizeValue queueSizeValue_;
  // The sound card's mixer and the two lines of it the audio page drives.
  std::unique_ptr<SoundMixer> mixer_;
  std::unique_ptr<TLineCombo> microPhoneLine_;
  std::unique_ptr<TLineCombo> masterLine_;
  std::unique_ptr<ServicePages> servicePages_;
  std::unique_ptr<UpdateCheck> updateCheck_;
  TUpdatesForm* updatesWindow_ = nullptr;
  // Set by the start-up check: its outcome opens the updates window when newer.
  bool showUpdatesWhenNewer_ = false;
  std::unique_ptr<OptionEffects> effects_;
  bool effectsWired_ = false;
  MusicRoots roots_;
  SettingsFormServices services_;
  SettingsFormHooks* hooks_ = nullptr;
  StationAddingPartner* stationAdding_ = nullptr;
  std::unique_ptr<RootsPageDialog> rootsDialog_;
  std::unique_ptr<MusicRootLibrary> noLibrary_;
  std::unique_ptr<MusicRootCommands> rootCommands_;
  // Set while the roots list is filled, so filling raises no check events.
  bool fillingRoots_ = false;
  bool checkEventsWired_ = false;
  bool previewsDressed_ = false;
  std::unique_ptr<FontColorChooser> ownFontColorChooser_;
  std::unique_ptr<ColorsAndFontsPage> colorsAndFonts_;
};
