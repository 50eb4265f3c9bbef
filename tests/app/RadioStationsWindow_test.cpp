// The radio panel's station tree in the real window: both station lists shown at the first showing,
// a station added through the settings dialog and a favourite kept through the real clean-up, and
// an unchanged list left byte for byte.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

#include "mainwindow/TMainForm.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "playback/Player.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TreeWidgetText.h"

namespace {

// Answers the settings dialog's "Add radio station" as an operator would: picks the station file
// in the open dialog, then names the station and its genre in the add-station dialog.
class AddStationAnswers {
 public:
  // Must exist before the call that opens the dialogs: that call returns only when they are
  // closed, and the timer answers them from within their event loops.
  AddStationAnswers(QString file, QString station, QString genre)
      : file_(std::move(file)), station_(std::move(station)), genre_(std::move(genre)) {
    // The timer is a member, so the connection ends with this object and the lambda cannot run on
    // a destroyed one.
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start(20);
  }
  int answered() const { return answered_; }

 private:
  void answer() {
    // Null while no dialog is open, for example between the two; that tick then does nothing.
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      // Typed into the name field, as an operator would; answered once the dialog takes it.
      if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(file_);
      // The dialog may need a moment to take the typed name. Until it reports exactly this file,
      // the next tick, 20 ms later, tries again.
      if (files->selectedFiles().value(0) != file_) return;
      // done() is protected in QFileDialog but public in QDialog; the call is virtual, so the file
      // dialog's own version still runs.
      static_cast<QDialog*>(files)->done(QDialog::Accepted);
      ++answered_;
    } else if (modal && modal->objectName() == QStringLiteral("AddRadioForm")) {
      modal->findChild<QLineEdit*>(QStringLiteral("titleEdit"))->setText(station_);
      modal->findChild<QLineEdit*>(QStringLiteral("genreEdit"))->setText(genre_);
      modal->findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"))->click();
      ++answered_;
    }
  }

  QString file_;
  QString station_;
  QString genre_;
  QTimer timer_;
  // One for each dialog answered, so a full run through both ends at 2.
  int answered_ = 0;
};

// Lays out two station lists: the shipped one in the program folder, with the groups Lounge and
// Jazz, and the user's own in the data folder, with one favourite.
class RadioStationsWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    for (const char* folder : {"configuration", "RadioStations/Lounge"}) QDir(APPDIR).mkpath(folder);
    QDir(DATADIR).mkpath("FavoriteRadioStations");
    writeFileBytes(QDir(APPDIR).filePath("configuration/RadioStations.ini"),
                   "[Lounge]\r\nLounge One=RadioStations/Lounge/a.pls\r\n[Jazz]\r\nBlue=unknown\r\n");
    writeFileBytes(QDir(APPDIR).filePath("RadioStations/Lounge/a.pls"), "[playlist]\r\nFile1=http://l/a\r\n");
    old = settings.data.file("FavoriteRadioStations/old.pls");
    writeFileBytes(old, "[playlist]\r\nFile1=http://o/old\r\n");
    // Kept as a member so that a test can compare the file with these exact bytes after an exit.
    userList = "[--- Your Favorite Radio Stations ---]\r\nOld Favourite=" + old.toUtf8() + "\r\n";
    writeFileBytes(settings.data.file("RadioStations.ini"), userList);
  }

  QTreeWidget* tree(TMainForm& form) { return form.findChild<QTreeWidget*>(QStringLiteral("radioTreeView")); }
  // The first match at any depth, or null when there is none. A station that is also a favourite
  // appears twice in the tree.
  QTreeWidgetItem* station(TMainForm& form, const QString& name) {
    const auto found = tree(form)->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }

  QString old;
  QByteArray userList;
};

// Goes through three starts on the same folders: one that changes nothing, one that adds a station
// and a favourite, and one that reads back what the second wrote.
TEST_F(RadioStationsWindow, StationsAddedAndFavouredSurviveTheExitAndAnUnchangedListStaysAsItWas) {
  {
    TMainForm form;
    form.FormShow();
    // The tree merges both lists: the favourites come from the user's file, Jazz and Lounge from
    // the shipped one.
    EXPECT_EQ(treeText(*tree(form)), (QStringList{"--- Your Favorite Radio Stations ---: Old Favourite",
                                                  "Jazz: Blue", "Lounge: Lounge One"}));
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("HandleRadioStations")));
    form.close();
  }
  EXPECT_EQ(readFileBytes(settings.data.file("RadioStations.ini")), userList) << "no change, no write";
  // The factory and the closing flag are global and outlive the form. Both are reset so that the
  // next form starts as it would in a new process.
  DeleteFactory();
  ApplicationClosing = false;

  QTemporaryDir downloads;
  const QString stationFile = downloads.filePath("blues.pls");
  writeFileBytes(stationFile, "[playlist]\r\nTitle1=Offered\r\nFile1=http://b/blues\r\n");
  {
    TMainForm form;
    form.FormShow();
    // Created before the click, which blocks until both dialogs are answered.
    AddStationAnswers answers(stationFile, QStringLiteral("Blues Box"), QStringLiteral("Blues"));
    form.AddRadioStation1Click();
    EXPECT_EQ(answers.answered(), 2);
    // The favourite action works on the tree's current item, so the station is selected first.
    tree(form)->setCurrentItem(station(form, QStringLiteral("Lounge One")));
    form.AddToFavoritesActionExecute();
    EXPECT_TRUE(form.RadioStationsChanged);
    form.close();
  }
  const QByteArray written = readFileBytes(settings.data.file("RadioStations.ini"));
  EXPECT_FALSE(written.contains("RadioStations/Lounge")) << "shipped stations are never written";
  // The entry names a copy below the data folder, in a folder named after the genre, and not the
  // downloaded file that was picked.
  EXPECT_TRUE(written.contains("[Blues]\r\nBlues Box=" + settings.data.file("Radiostations/Blues/blues.pls").toUtf8()))
      << written.constData();
  DeleteFactory();
  ApplicationClosing = false;

  TMainForm form;
  form.FormShow();
  // Lounge One now stands in both groups: as a favourite from the user's list and in its shipped
  // group.
  EXPECT_EQ(treeText(*tree(form)),
            (QStringList{"--- Your Favorite Radio Stations ---: Lounge One,Old Favourite", "Blues: Blues Box",
                         "Jazz: Blue", "Lounge: Lounge One"}));
  form.close();
}

TEST_F(RadioStationsWindow, TheMenuDeletesAStationAndItsGroupAndForgetsItAsTheOnePlaying) {
  TMainForm form;
  form.FormShow();
  QMenu* menu = form.RadioMenu();
  ASSERT_NE(menu, nullptr);
  QStringList captions;
  // Separators have no text of their own, so a "-" stands for each and their places are checked as
  // well.
  for (QAction* action : menu->actions()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(captions.join(QLatin1Char('|')),
            QStringLiteral("Add to favorites|-|Add Radio Station|Delete Radio Station|-|Connect|Disconnect|-|"
                           "Quivbox|CD ripper|-|Settings|-|Minimize|-|Help|-|Exit"));

  // The station is the one radio mode plays (its connection fails: nothing serves it).
  QTreeWidgetItem* favourite = station(form, QStringLiteral("Old Favourite"));
  form.Player().Radio().PlayRadioNode(favourite);
  // Checked first, because the null expected after the deletion would prove nothing if the station
  // had never been the current one.
  ASSERT_EQ(form.Player().Radio().CurrentRadioNode(), favourite);
  tree(form)->setCurrentItem(favourite);
  form.DeleteRadioStation1Click();
  // Deleting the station takes its item out of the tree, so a pointer kept here would dangle.
  EXPECT_EQ(form.Player().Radio().CurrentRadioNode(), nullptr);
  EXPECT_FALSE(QFileInfo::exists(old));
  EXPECT_TRUE(form.RadioStationsChanged);
  // The favourites group held only this station, so it goes too.
  EXPECT_EQ(treeText(*tree(form)), (QStringList{"Jazz: Blue", "Lounge: Lounge One"}));

  tree(form)->setCurrentItem(station(form, QStringLiteral("Lounge One")));
  form.DeleteRadioStation1Click();
  // A shipped station can be taken out of the tree, but its file in the program folder stays.
  EXPECT_TRUE(QFileInfo::exists(QDir(APPDIR).filePath("RadioStations/Lounge/a.pls")));
  form.close();
  // The only entry of the user's list was deleted and shipped stations are not written to it, so
  // nothing is left.
  EXPECT_EQ(readFileBytes(settings.data.file("RadioStations.ini")), QByteArray());
}

}  // namespace
