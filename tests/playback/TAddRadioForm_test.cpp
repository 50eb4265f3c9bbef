/*
 * Drives the dialog that asks for a radio station and its genre, the way a user would: with
 * clicks, keys and typed text. Ask returns only after the dialog has closed, so a test queues its
 * steps on a zero-delay timer first and they run from inside that call. The outcome is read from
 * Ask's answer, from the two strings it may overwrite, from stored settings and from the in-memory
 * log, where the dialog's close queries are counted. A test may ask the same dialog several times,
 * so what it keeps between showings matters.
 */
#include "playback/TAddRadioForm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UrlOpenRecorder.h"
#include "tests/support/WidgetPictures.h"

namespace {

class AddRadioFormTest : public ::testing::Test {
 protected:
  // The memory log is shared by the whole process; lines left by an earlier test would be counted
  // by closeQueries.
  void SetUp() override { Log::memory().clear(); }
  void TearDown() override { Log::memory().clear(); }

  // A missing name is recorded as a failure but null is still returned and the test goes on, so a
  // caller that must stop there needs an ASSERT of its own.
  template <class Widget>
  Widget* child(const char* name) {
    Widget* found = form.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QLineEdit* titleEdit() { return child<QLineEdit>("titleEdit"); }
  QLineEdit* genreEdit() { return child<QLineEdit>("genreEdit"); }

  // Asks, running steps once the dialog is up. A dialog the steps leave open
  // is failed and rejected, so a fault never hangs the run.
  template <class Steps>
  bool askWhileShown(QString& station, QString& genre, Steps steps) {
    // Has to be queued before Ask: the timer fires once an event loop runs, and that happens
    // inside the call. With form as the context object, the steps are dropped if the form is
    // destroyed first.
    QTimer::singleShot(0, &form, [this, steps] {
      if (!form.isVisible()) {
        ADD_FAILURE() << "the dialog was not shown";
        return;
      }
      steps();
      if (form.isVisible()) {
        ADD_FAILURE() << "the dialog is still open";
        form.reject();
      }
    });
    return form.Ask(station, genre);
  }

  // Counts since the log was last cleared, not since the dialog was made.
  static int closeQueries() {
    return int(Log::memory().toText().count(QStringLiteral("AddRadioForm: FormCloseQuery")));
  }

  // Declaration order matters: the process values and settings are built before the form and
  // destroyed after it, so they cover its constructor and destructor too.
  ScopedProcessValues processValues;
  ScopedSettings settings;
  TAddRadioForm form;
};

TEST_F(AddRadioFormTest, IsAFixedBorderlessWindowOverADarkFramedPicture) {
  EXPECT_EQ(form.size(), QSize(390, 290));
  // Equal smallest and largest sizes leave the user nothing to resize.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
  const QImage picture = testpictures::Grab(&form);
  ASSERT_EQ(picture.size(), QSize(390, 290));
  // Sampled on the left edge, clear of every control.
  const QColor frame = testpictures::at(picture, 0, 200);
  // Four pixels in is expected to be past the frame, so a frame of five pixels or more would fail
  // the comparison below.
  const QColor inside = testpictures::at(picture, 4, 200);
  EXPECT_NE(frame, inside) << "a frame runs round the edge";
  EXPECT_LT(inside.lightness(), 64);
  EXPECT_NE(inside, form.palette().color(QPalette::Window)) << "the picture covers the window";
}

TEST_F(AddRadioFormTest, OnlyOkAndEnterAnswerAndHandBackTheEditedTexts) {
  const struct {
    const char* way;
    // Plain function pointers cannot capture, so the dialog and its two edits are passed in.
    void (*close)(TAddRadioForm& form, QLineEdit& title, QLineEdit& genre);
    bool accepts;
  } ways[] = {
      {"OK",
       [](TAddRadioForm& form, QLineEdit&, QLineEdit&) {
         form.findChild<QAbstractButton*>(QStringLiteral("SpeedButton1"))->click();
       },
       true},
      {"Return",
       [](TAddRadioForm&, QLineEdit&, QLineEdit& genre) { QTest::keyClick(&genre, Qt::Key_Return); }, true},
      {"Cancel",
       [](TAddRadioForm& form, QLineEdit&, QLineEdit&) {
         form.findChild<QAbstractButton*>(QStringLiteral("SpeedButton2"))->click();
       },
       false},
      {"close button",
       [](TAddRadioForm& form, QLineEdit&, QLineEdit&) {
         form.findChild<QAbstractButton*>(QStringLiteral("CloseButton"))->click();
       },
       false},
      {"Esc", [](TAddRadioForm&, QLineEdit& title, QLineEdit&) { QTest::keyClick(&title, Qt::Key_Escape); },
       false},
  };
  // One form goes through five showings. After the OK round its edits hold "Rádio Dois" and
  // "Fado", yet the next showing must start from "Radio Uno" and "Jazz", so the texts have to come
  // from Ask's arguments.
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    // Without this the close queries would add up over the rounds, to 2 after the second, and the
    // check for exactly 1 would fail.
    Log::memory().clear();
    QString station = QStringLiteral("Radio Uno");
    QString genre = QStringLiteral("Jazz");
    QString shownStation, shownGenre;
    const bool answer = askWhileShown(station, genre, [this, &w, &shownStation, &shownGenre] {
      shownStation = titleEdit()->text();
      shownGenre = genreEdit()->text();
      // Typed over the given texts; insert stands for typing letters QTest cannot.
      titleEdit()->selectAll();
      titleEdit()->insert(QStringLiteral("Rádio Dois"));
      genreEdit()->selectAll();
      QTest::keyClicks(genreEdit(), QStringLiteral("Fado"));
      w.close(form, *titleEdit(), *genreEdit());
    });
    EXPECT_EQ(shownStation, QStringLiteral("Radio Uno"));
    EXPECT_EQ(shownGenre, QStringLiteral("Jazz"));
    EXPECT_EQ(answer, w.accepts);
    // A refused dialog must leave the caller's strings untouched, although both edits were changed
    // before it closed.
    EXPECT_EQ(station, w.accepts ? QStringLiteral("Rádio Dois") : QStringLiteral("Radio Uno"));
    EXPECT_EQ(genre, w.accepts ? QStringLiteral("Fado") : QStringLiteral("Jazz"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(closeQueries(), 1);
  }
}

TEST_F(AddRadioFormTest, TheCloseQuerySavesThePositionAndTheNextShowingComesBackThere) {
  QString station, genre;
  askWhileShown(station, genre, [this] {
    form.move(123, 87);
    form.reject();
  });
  EXPECT_EQ(closeQueries(), 1);
  // The default of -1 stands for a missing key, so a position that was never written cannot pass
  // as 123.
  EXPECT_EQ(settings.store().Document().readInteger("AddRadioForm", "Left", -1), 123);
  EXPECT_EQ(settings.store().Document().readInteger("AddRadioForm", "Top", -1), 87);

  // Values other than 123 and 87 show that the next position is read from storage and is not just
  // where the window was left.
  TPropertyStorage::WriteInteger(QStringLiteral("AddRadioForm"), QStringLiteral("Left"), 41);
  TPropertyStorage::WriteInteger(QStringLiteral("AddRadioForm"), QStringLiteral("Top"), 29);
  QPoint shownAt;
  askWhileShown(station, genre, [this, &shownAt] {
    shownAt = form.pos();
    form.reject();
  });
  EXPECT_EQ(shownAt, QPoint(41, 29));
}

TEST_F(AddRadioFormTest, WhileThePlayerClosesNothingIsAskedAndNothingChanges) {
  ApplicationClosing = true;
  bool shown = false;
  // askWhileShown would report a hidden dialog as a failure, and hidden is what is wanted here. If
  // Ask returns without running an event loop the timer does not fire and shown stays false; if
  // the dialog does appear, reject keeps the run from hanging.
  QTimer::singleShot(0, &form, [this, &shown] {
    shown = form.isVisible();
    form.reject();
  });
  QString station = QStringLiteral("Radio Uno");
  QString genre = QStringLiteral("Jazz");
  EXPECT_FALSE(form.Ask(station, genre));
  EXPECT_FALSE(shown);
  EXPECT_EQ(station, QStringLiteral("Radio Uno"));
  EXPECT_EQ(genre, QStringLiteral("Jazz"));
  EXPECT_EQ(closeQueries(), 0);
}

TEST_F(AddRadioFormTest, EachLinkOpensTheDirectoryItNamesAndKeepsTheDialogOpen) {
  const struct {
    const char* link;
    const char* hint;
  } links[] = {
      {"shoutcastLink",
       "Right click on a 'Tune in' button and chose 'Save as'. The add saved file from the Settings dialog"},
      {"xiphLink", "Right click a link and chose 'Save as'. The add saved file from the Settings dialog"},
  };
  UrlOpenRecorder browser;
  for (const auto& l : links) {
    SCOPED_TRACE(l.link);
    QLabel* link = child<QLabel>(l.link);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->toolTip(), QString::fromLatin1(l.hint));
    // The recorder lives through both links, so the count is compared with its value before this
    // one.
    const qsizetype openedBefore = browser.Urls().size();
    bool openWhileShown = false;
    QString station, genre;
    askWhileShown(station, genre, [this, link, &openWhileShown] {
      // The right click comes first and must open nothing; a growth of exactly 1 after both clicks
      // covers that.
      QTest::mouseClick(link, Qt::RightButton);
      QTest::mouseClick(link, Qt::LeftButton);
      openWhileShown = form.isVisible();
      form.reject();
    });
    EXPECT_TRUE(openWhileShown);
    ASSERT_EQ(browser.Urls().size() - openedBefore, 1) << "the left click alone opens";
    const QUrl opened = browser.Urls().last();
    EXPECT_EQ(opened.scheme(), QStringLiteral("https"));
    EXPECT_EQ(opened.host(), link->text());
  }
}

TEST_F(AddRadioFormTest, CaptionsAndHintsGoThroughTheTranslator) {
  const QString hint =
      QStringLiteral("Right click a link and chose 'Save as'. The add saved file from the Settings dialog");
  const QString german = settings.data.file(QStringLiteral("Deutsch.ini"));
  // The English text is the key and the German one its value. "Genre" is left out on purpose, for
  // the check of a missing text at the end.
  writeFileBytes(
      german, QStringLiteral("[AddRadioForm]\r\nRadio Station=Radiosender\r\nCancel=Abbrechen\r\n%1=%2\r\n")
                  .arg(hint, QStringLiteral("Rechtsklick auf einen Link, dann 'Speichern unter'."))
                  .toUtf8());
  Translator translator;
  translator.SetLanguages({QStringLiteral("Deutsch")}, 0);
  translator.Open(german);
  translator.TranslateContainer(&form);
  EXPECT_EQ(child<QLabel>("stationLabel")->text(), QStringLiteral("Radiosender"));
  EXPECT_EQ(child<QAbstractButton>("SpeedButton2")->text(), QStringLiteral("Abbrechen"));
  EXPECT_EQ(child<QLabel>("xiphLink")->toolTip(),
            QStringLiteral("Rechtsklick auf einen Link, dann 'Speichern unter'."));
  EXPECT_EQ(child<QLabel>("genreLabel")->text(), QStringLiteral("<<Genre>>")) << "a missing text is flagged";
}

}  // namespace
