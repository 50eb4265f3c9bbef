/*
 * Follows the settings dialog from being built on a settings file through activation and saving to
 * its end, with a build that fails partway as the last case. Most tests use a Dialog, which writes
 * the file, opens the store on it and then builds the form, because the form takes its starting
 * values from the store. The static TPropertyStorage calls in the tests reach that same store.
 * Small doubles play the main window's part; the form gets them as bare pointers, so they are
 * either kept longer than the form or taken back before they go.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <memory>
#include <stdexcept>

#include "controls/TBalloonHint.h"
#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "settings/RootNameAsker.h"
#include "settings/SettingsFormHooks.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FixedDeviceNames.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The round-trip test stores device numbers 2 and 1, so the list must be long enough for both to
// be chosen.
const QStringList kDevices = {QStringLiteral("No sound"), QStringLiteral("Card A"), QStringLiteral("Card B")};

// A settings file written before the dialog is built, the dialog with a
// naming double and a device list, translated as the main window does it.
struct Dialog : RootNameAsker {
  explicit Dialog(const QByteArray& file, QString rootAnswer = {}) : answer(std::move(rootAnswer)) {
    writeFileBytes(data.file(QStringLiteral("TheQorvane.ini")), file);
    // The file has to be complete before the store opens it, and the store open before the form is
    // built.
    store = std::make_unique<TPropertyStorage>(data.file(QStringLiteral("TheQorvane.ini")));
    // The first run has tests of its own.
    FirstRun = false;
    SettingsFormServices services;
    // The dialog double answers the naming question itself, and it may be asked while the form is
    // still being built. Its answer is therefore set in the initialiser list.
    services.rootNameAsker = this;
    services.audioDeviceNames = &devices;
    form = std::make_unique<TSettingsForm>(nullptr, services);
    translator.SetLanguages({QStringLiteral("English")}, 0);
    translator.TranslateContainer(form.get());
  }
  ~Dialog() override {
    // Ends the form and the store while the data folder still exists. A test may have done this
    // already, which does no harm.
    closeAndRead();
    // A file without the first-run section made this a first run.
    FirstRun = false;
  }
  template <class T>
  T* control(const char* name) const {
    T* found = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  // Puts each row into one string such as "Jazz|/m/x|ticked", so that a whole list can be
  // compared, and printed, in one go.
  QStringList rootRows() const {
    QStringList rows;
    const QTreeWidget* list = control<QTreeWidget>("RootsListView");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = list->topLevelItem(i);
      rows << row->text(0) + QLatin1Char('|') + row->text(1) + QLatin1Char('|') +
                  (row->checkState(0) == Qt::Checked ? QStringLiteral("ticked") : QStringLiteral("unticked"));
    }
    return rows;
  }
  QString AskRootName(const QString& folder, const QString&) override {
    // Noted so that a test can tell which folders were asked about, and that no others were.
    askedFolders << folder;
    // Naming happens before anything else: the file still holds the old name here.
    return answer;
  }
  QByteArray closeAndRead() {
    // The form goes first because it works on the store, then the store is closed, and only then
    // is the file read. The check for null and the resets make a second call harmless.
    form.reset();
    if (store) store->Close();
    store.reset();
    return readFileBytes(data.file(QStringLiteral("TheQorvane.ini")));
  }

  // Members are destroyed in reverse order, so the folder declared here goes last, and the form at
  // the end goes before the devices and the translator.
  ScopedDataDir data;
  FixedDeviceNames devices{kDevices};
  std::unique_ptr<TPropertyStorage> store;
  QString answer;
  QStringList askedFolders;
  Translator translator;
  std::unique_ptr<TSettingsForm> form;
};

// Presses the default button of every message box that opens meanwhile.
struct BoxAnswerer {
  BoxAnswerer() {
    // A message box runs an event loop of its own, in which this timer still fires. Without it a
    // test would wait for ever at the first box.
    QObject::connect(&timer, &QTimer::timeout, [] { AnswerOpenDialogs(); });
    timer.start(10);
  }
  QTimer timer;
};

struct Entry {
  const char* section;
  const char* key;
  const char* value;
};

}  // namespace

TEST(TSettingsFormLifeCycle, EverySavedKeyIsReadBackIntoTheControlsAndWrittenUnchanged) {
  // The values differ from what an untouched control is likely to hold, so that loading is really
  // tested. They must also fit together: the count of 4 takes in "All", and the last root is the
  // streaming one that goes with the account below it.
  const Entry entries[] = {
      {"PropertyList", "____Show clock_On", "1"},
      {"PropertyList", "____Show covers in queue_On", "0"},
      {"MusicRoots", "Count", "4"},
      {"MusicRoots", "Name_0", "All"},
      {"MusicRoots", "Path_0", "Unknown"},
      {"MusicRoots", "Checked_0", "true"},
      {"MusicRoots", "Name_1", "Music"},
      {"MusicRoots", "Path_1", "/m/music"},
      {"MusicRoots", "Checked_1", "false"},
      {"MusicRoots", "Name_2", "Pop"},
      {"MusicRoots", "Path_2", "/m/pop"},
      {"MusicRoots", "Checked_2", "true"},
      {"MusicRoots", "Name_3", "Spotify"},
      {"MusicRoots", "Path_3", "Spotify"},
      {"MusicRoots", "Checked_3", "false"},
      {"Spotify", "Username", "ann"},
      {"Spotify", "Password", "s3cret"},
      {"Spotify", "Enabled", "1"},
      {"SettingsForm", "SortIndex", "4"},
      {"SettingsForm", "Language", "Deutsch"},
      {"SettingsForm", "QueueSize", "5"},
      {"SettingsForm", "PlayListPath", "/x/radio.pls"},
      {"SettingsForm", "RootsPath", "/x/music"},
      {"SettingsForm", "Slider80_Position", "6"},
      {"SettingsForm", "Slider16k_Position", "-3"},
      {"SettingsForm", "SliderReverb_Position", "12"},
      {"SettingsForm", "SliderVol_Position", "55"},
      {"SettingsForm", "SliderRandomVol_Position", "35"},
      {"SettingsForm", "SliderMaster_Position", "90"},
      {"SettingsForm", "EqualizerEnabled", "0"},
      {"SettingsForm", "NormalizerEnabled", "1"},
      {"SettingsForm", "FadeBar_Position", "7"},
      {"SettingsForm", "OverlapBar_Position", "-4"},
      {"SettingsForm", "SeparateRandomVol", "1"},
      {"AudioDevices", "PlaybackDevice", "2"},
      {"AudioDevices", "PreviewDevice", "1"},
      {"AudioDevices", "PreviewOn", "1"},
  };
  // Marks the first run as done.
  QByteArray file = "[FirstTimeEver]\r\nDone=1\r\n";
  for (const char* section : {"PropertyList", "MusicRoots", "Spotify", "SettingsForm", "AudioDevices"}) {
    file += QByteArray("[") + section + "]\r\n";
    // Written here and not as an entry, so it is neither overwritten nor compared after saving.
    if (QByteArray(section) == "SettingsForm") file += "Config version=5204\r\n";
    for (const Entry& e : entries)
      if (QByteArray(e.section) == section) file += QByteArray(e.key) + "=" + e.value + "\r\n";
  }
  Dialog dialog(file);
  // The main window lists the languages right after building the dialog.
  dialog.form->SetLanguageItems({QStringLiteral("Deutsch"), QStringLiteral("English")}, 0);
  dialog.form->PostInit();
  EXPECT_EQ(dialog.form->LibraryViewMode(), 2) << "sort item 4 is the alphabetical layout";
  EXPECT_EQ(dialog.form->queueSizeValue().Value(), 5) << "the playback reads the loaded queue size";
  // What is written comes from the controls, not from the store.
  for (const Entry& e : entries)
    TPropertyStorage::WriteString(QString::fromLatin1(e.section), QString::fromLatin1(e.key),
                                  QStringLiteral("99"));
  // An entry that no control carries through would come out as 99, or not at all, and fail below.
  dialog.form->SaveSettings();
  const QByteArray saved = dialog.closeAndRead();
  // The line breaks on both sides make this a match of the whole line: a value of 5 is not found
  // in 55, nor a key at the end of a longer one. The section is not compared.
  for (const Entry& e : entries)
    EXPECT_TRUE(saved.contains(QByteArray("\r\n") + e.key + "=" + e.value + "\r\n"))
        << e.section << " " << e.key;
  // The visualisation keys: the switch starts on "Classic" and no plug-in is chosen.
  for (const char* written : {"Classic=1", "Sonique=0", "VisualIndex=-1"})
    EXPECT_TRUE(saved.contains(QByteArray("\r\n") + written + "\r\n")) << written;
}

TEST(TSettingsFormLifeCycle, TheRootsListAlwaysStartsWithAllAndNamesUnknownRoots) {
  struct Case {
    const char* name;
    QByteArray file;
    QString answer;
    QStringList rows;
    QStringList asked;
  };
  // A root without a name is asked for. An empty answer gives it a name from its position, where
  // "All" counts as the first, so row 1 becomes "Root 2". A root without a Checked key starts
  // ticked. A streaming password alone is enough to add the streaming row, which starts unticked.
  const Case cases[] = {
      {"no roots section", "[Other]\r\nx=1\r\n", {}, {"All|Unknown|ticked"}, {}},
      {"an unnamed root answered with nothing",
       "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nPath_0=Unknown\r\nName_1=Unknown\r\nPath_1=/m/x\r\n",
       QString(),
       {"All|Unknown|ticked", "Root 2|/m/x|ticked"},
       {"/m/x"}},
      {"an unnamed root answered with a name",
       "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Unknown\r\nPath_1=/m/x\r\n",
       QStringLiteral("Jazz"),
       {"All|Unknown|ticked", "Jazz|/m/x|ticked"},
       {"/m/x"}},
      {"a first root other than All",
       "[MusicRoots]\r\nCount=1\r\nName_0=Music\r\nPath_0=/m/music\r\nChecked_0=True\r\n",
       {},
       {"All|Unknown|ticked", "Music|/m/music|unticked"},
       {}},
      {"a streaming password without a streaming root",
       "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=/m/"
       "music\r\n[Spotify]\r\nPassword=pw\r\n",
       {},
       {"All|Unknown|ticked", "Music|/m/music|ticked", "Spotify|Spotify|unticked"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog dialog(c.file, c.answer);
    EXPECT_EQ(dialog.rootRows(), c.rows);
    EXPECT_EQ(dialog.askedFolders, c.asked);
    // The name is the first part of the row's text, so "Jazz|/m/x|ticked" must be stored as
    // "Jazz".
    if (!c.asked.isEmpty()) {
      // Rewritten at once, before the dialog was ever shown or saved.
      EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("MusicRoots"), QStringLiteral("Name_1"), {}),
                c.rows.at(1).section(QLatin1Char('|'), 0, 0));
      // The stored count takes in the "All" row too.
      EXPECT_EQ(TPropertyStorage::ReadString(QStringLiteral("MusicRoots"), QStringLiteral("Count"), {}),
                QString::number(c.rows.size()));
    }
  }
}

TEST(TSettingsFormLifeCycle, RootTicksChangeTheRootsOnlyOnceTheCheckEventsAreWired) {
  QTemporaryDir music;
  // A real folder is needed, since ticking a root whose folder is gone is refused.
  Dialog dialog("[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=" + music.path().toUtf8() +
                "\r\n");
  QTreeWidget* list = dialog.control<QTreeWidget>("RootsListView");
  // The event is not wired yet, so the row in the list changes while the root behind it stays
  // ticked.
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_TRUE(dialog.form->Roots().Row(1).checked);
  dialog.form->PostInit();
  // The row was left unticked above, and setting the same state again would signal nothing.
  // Ticking it first makes the next line a real change.
  list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(dialog.form->Roots().Row(1).checked);
  list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(dialog.form->Roots().Row(1).checked);
  // A root whose folder has gone cannot be ticked.
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  // The row is unticked at this point, so the tick that follows is a new one and has to be checked
  // against the folder.
  ASSERT_TRUE(QDir(music.path()).removeRecursively());
  list->topLevelItem(1)->setCheckState(0, Qt::Checked);
  EXPECT_FALSE(dialog.form->Roots().Row(1).checked);
  // The list must show the refusal too, and not only the root behind it.
  EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
}

namespace {
// The main window's part of the first-run hint: its balloon, and the "All" sub-library counted.
class FirstRunHooks : public SettingsFormHooks {
 public:
  explicit FirstRunHooks(TBalloonHint& balloon) : balloon_(balloon) {}
  TBalloonHint* Balloon() override { return &balloon_; }
  void AddAllSubLibrary() override { ++allAdded; }
  void ShowHelp() override {}
  void ShowPlaylistManager() override {}
  void SetTrayIconVisible(bool) override {}

  // A count and not a flag, so that a second call at the second activation is noticed.
  int allAdded = 0;

 private:
  TBalloonHint& balloon_;
};
}  // namespace

TEST(TSettingsFormLifeCycle, TheFirstActivationWithOnlyAllShowsTheRootsBalloonOnce) {
  struct Case {
    const char* name;
    QByteArray file;
    bool balloon;
  };
  for (const Case& c :
       {Case{"only All", "[Other]\r\nx=1\r\n", true},
        Case{"a root", "[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=/m\r\n", false}}) {
    SCOPED_TRACE(c.name);
    Dialog dialog(c.file);
    TBalloonHint balloon;
    FirstRunHooks hooks(balloon);
    dialog.form->SetHooks(&hooks);
    dialog.form->ShowPage(1);
    // Called directly, so the test does not depend on the window system making the window active.
    dialog.form->FormActivate();
    EXPECT_EQ(balloon.IsShowing(), c.balloon);
    // The sub-library for "All" is added together with the balloon, and not when the user has a
    // root already.
    EXPECT_EQ(hooks.allAdded, c.balloon ? 1 : 0);
    if (c.balloon) {
      EXPECT_EQ(balloon.Title(), QStringLiteral("Adding music roots"));
      EXPECT_EQ(
          balloon.Text(),
          QStringLiteral("Specify the location of your music or video files, by adding a music root.\nIf "
                         "your music is stored on different drives or in different folders, just add more "
                         "roots.\nClick me to continue!"));
      EXPECT_EQ(balloon.Duration(), 60000);
      EXPECT_EQ(balloon.CurrentKind(), TBalloonHint::Kind::Information);
      EXPECT_EQ(balloon.CurrentArrow(), TBalloonHint::Arrow::TopRight);
      ASSERT_NE(balloon.Anchor(), nullptr);
      EXPECT_EQ(balloon.Anchor()->objectName(), QStringLiteral("AddRootButton"));
    }
    // Closed by hand, so that a balloon found after the second activation would have to be a new
    // one.
    balloon.CloseHintBalloons();
    dialog.form->FormActivate();
    EXPECT_FALSE(balloon.IsShowing()) << "once per run";
    EXPECT_EQ(hooks.allAdded, c.balloon ? 1 : 0);
    dialog.form->close();
    // The hooks and the balloon are declared after the dialog and so destroyed before it; the form
    // must not keep pointing at them.
    dialog.form->SetHooks(nullptr);
  }
}

namespace {
// The main window's part of adding a station, answering as the case says and noting what it got.
class StationPartner : public StationAddingPartner {
 public:
  StationPartner(QString file, QString station, QString genre)
      : file_(std::move(file)), station_(std::move(station)), genre_(std::move(genre)) {}
  QString PickRadioFile() override { return file_; }
  bool AskStation(QString& station, QString& genre) override {
    // Both arguments carry values in and out, so what the form offered has to be noted before the
    // answer is written over it.
    offered = station;
    offeredGenre = genre;
    station = station_;
    genre = genre_;
    // Stands for a user who confirms; the refusals are thus the form's own, made from the fields.
    return true;
  }
  void AddStationNode(const QString& genre, const QString& station, const QString& path) override {
    // Laid out flat as genre, station and path, so one call leaves three entries.
    added << genre << station << path;
  }
  QString offered;
  QString offeredGenre;
  QStringList added;

 private:
  QString file_;
  QString station_;
  QString genre_;
};
}  // namespace

TEST(TSettingsFormLifeCycle, AddingARadioStationCopiesItIntoItsGenreOrRefuses) {
  struct Case {
    QString station;
    QString genre;
    bool accepted;
    // The start of the expected message, or null for an accepted station. The start is enough, as
    // the directory message goes on with a path.
    const char* message;
  };
  // The genre becomes a folder below Radiostations. With "../x" the path would lead out of it to a
  // folder x beside it, so this genre has to be refused.
  const Case cases[] = {
      {QStringLiteral("station"), QStringLiteral("Jazz"), true, nullptr},
      {QStringLiteral("station"), QString(), false, "You need to fill out all fields! Please try again..."},
      {QString(), QStringLiteral("Jazz"), false, "You need to fill out all fields! Please try again..."},
      {QStringLiteral("station"), QStringLiteral("../x"), false, "Unable to create directory <"},
  };
  QTemporaryDir source;
  const QString stationFile = source.filePath(QStringLiteral("station.pls"));
  // Has no title entry, so the form must fall back on the file's name, "station", for its offer.
  writeFileBytes(stationFile, "[playlist]\r\nFile1=http://h/s\r\n");
  // The refusals open a message box inside addRadioClick, which would otherwise not return.
  BoxAnswerer answerer;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.genre.toStdString());
    Dialog dialog("[Other]\r\nx=1\r\n");
    StationPartner partner(stationFile, c.station, c.genre);
    dialog.form->SetStationAddingPartner(&partner);
    Log::memory().clear();
    dialog.form->addRadioClick();
    // The partner is destroyed before the dialog at the end of each round, so it is taken back
    // first.
    dialog.form->SetStationAddingPartner(nullptr);
    const QString& offered = partner.offered;
    const QStringList& added = partner.added;
    EXPECT_TRUE(partner.offeredGenre.isEmpty());
    EXPECT_EQ(offered, QStringLiteral("station")) << "a file without Title1 offers its name";
    const QString copy = dialog.data.path() + QStringLiteral("/Radiostations/Jazz/station.pls");
    if (c.accepted) {
      EXPECT_EQ(added, (QStringList{QStringLiteral("Jazz"), QStringLiteral("station"), copy}));
      // The copy has to match byte for byte; the station is not written anew from what was read.
      EXPECT_EQ(readFileBytes(copy), readFileBytes(stationFile));
    } else {
      EXPECT_TRUE(added.isEmpty());
      // A refusal must leave nothing behind, not even the empty parent folder.
      EXPECT_FALSE(QFileInfo::exists(dialog.data.path() + QStringLiteral("/Radiostations")));
      EXPECT_FALSE(QFileInfo::exists(dialog.data.path() + QStringLiteral("/x")));
      EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("ShowMessageDialog: Message=<") +
                                                  QLatin1String(c.message)));
    }
  }
}

TEST(TSettingsFormLifeCycle, DisablingStopsChoicesAndButtonsButLeavesSlidersEditsAndTheRootsList) {
  Dialog dialog("[MusicRoots]\r\nCount=2\r\nName_0=All\r\nName_1=Music\r\nPath_1=/m\r\n");
  struct Case {
    const char* name;
    // True for a control that is switched off with the dialog, false for one that stays usable.
    bool follows;
  };
  const Case cases[] = {
      {"sortComboBox", true}, {"playbackComboBox", true}, {"AddRootButton", true},  {"previewSlider", true},
      {"SpeedButton1", true}, {"propertyListView", true}, {"trackBar80", false},    {"queueSize", false},
      {"portSpinner", false}, {"spotifyUsername", false}, {"RootsListView", false}, {"SpeedButton2", false},
  };
  dialog.form->DisableControls();
  for (const Case& c : cases) EXPECT_EQ(dialog.control<QWidget>(c.name)->isEnabled(), !c.follows) << c.name;
  dialog.form->EnableControls();
  // Checked for all the names, since those that were left alone must not be switched off by the
  // way back either.
  for (const Case& c : cases) EXPECT_TRUE(dialog.control<QWidget>(c.name)->isEnabled()) << c.name;
  // Enabling refreshes the roots buttons: nothing selected, nothing to delete.
  EXPECT_FALSE(dialog.control<QWidget>("DeleteRootButton")->isEnabled());
  // Unlike deleting, refreshing needs no selected root.
  EXPECT_TRUE(dialog.control<QWidget>("RefreshLibraryButton")->isEnabled());
}

TEST(TSettingsFormLifeCycle, AFailureWhileBuildingIsLoggedAndTheDialogStaysUsable) {
  ScopedSettings settings;
  FixedDeviceNames devices;
  // Makes the device list fail while the form is being built, with this text as the error.
  devices.failure = QStringLiteral("no devices");
  SettingsFormServices services;
  services.audioDeviceNames = &devices;
  Log::memory().clear();
  // The constructor has to deal with the failure itself; an exception leaving it would end the
  // test here, with no form to use.
  TSettingsForm form(nullptr, services);
  const QString log = Log::memory().toText();
  // The build logs numbered steps. Step 8 is reached and 9 is not, which places the failure
  // between them and shows that the rest of the build was skipped.
  EXPECT_TRUE(log.contains(QStringLiteral("TSettingsForm: 8")));
  EXPECT_TRUE(log.contains(QStringLiteral("ERROR in TSettingsForm: no devices")));
  EXPECT_FALSE(log.contains(QStringLiteral("TSettingsForm: 9")));
  // Page -1 must still bring up the window, even on a form that was only partly built.
  form.ShowPage(-1);
  EXPECT_TRUE(form.isVisible());
  form.close();
}
