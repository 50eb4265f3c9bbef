// The help window on its own, with a stand-in for the main window: the key
// column follows the partner's shortcut texts, the place is kept in the
// settings store, the skin's picture is stretched over the window, and closing
// and hiding do what the main window relies on.

#include "mainwindow/THelp1Form.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMap>
#include <QTest>
#include <QToolButton>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/HelpWindowPartner.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

// Answers every key with a text of its own and counts the focus checks.
class FakeHelpPartner : public HelpWindowPartner {
 public:
  // Echoes an unset key in angle brackets, so "Pause" gives "<Pause>" and a label shows which key
  // the window asked for. An entry in texts replaces the echo.
  QString ShortcutText(const QString& key) const override {
    return texts.value(key, QStringLiteral("<") + key + QStringLiteral(">"));
  }
  void CheckLibraryFocus() override { ++focusChecks; }

  QMap<QString, QString> texts;
  // A running total that no test resets, so "still 1" after a second hide means that hide asked
  // for nothing.
  int focusChecks = 0;
};

// Allows each colour channel to differ by at most 7, since stretching a picture may blend its
// colours slightly: 248 against 255 passes, 247 does not. Alpha is not compared.
bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) < 8 && qAbs(a.green() - b.green()) < 8 && qAbs(a.blue() - b.blue()) < 8;
}

// The order of the members matters. They are destroyed from the bottom up, so the form goes before
// the partner it holds a pointer to, and the saved settings and process values come back last.
class THelp1FormTest : public ::testing::Test {
 protected:
  void SetUp() override { form.SetPartner(&partner); }
  // Hides the form before the factory is deleted, while the partner that a hide may call still
  // exists.
  void TearDown() override {
    form.hide();
    // Restoring the place asks the factory for the main window, which makes one.
    DeleteFactory();
  }

  // Returns null when no label has that name. The table test asserts on the result before using
  // it, while the shorter tests dereference it directly, so a renamed label would crash them
  // rather than fail an expectation.
  QLabel* label(const char* name) { return form.findChild<QLabel*>(QString::fromLatin1(name)); }

  ScopedSettings settings;
  ScopedProcessValues processValues;  // gives ApplicationClosing back
  FakeHelpPartner partner;
  THelp1Form form;
};

}  // namespace

// Because the fake partner echoes the key names, each row ties one label to one shortcut key. The
// help row is the exception: it joins two keys, giving "<Help> or <Help1>".
TEST_F(THelp1FormTest, EachKeyLabelShowsItsShortcutBesideItsDescription) {
  const struct {
    const char* label;
    const char* shows;
    const char* description;  // the label on the same line at x 160
    const char* descriptionText;
  } rows[] = {
      {"clearLabel", "<ClearPlaylist>", "clearText", "Clear playlist"},
      {"resetLabel", "<ResetPlaylist>", "resetText", "Clear playlist and stop playing song"},
      {"nextLabel", "<PlayNext>", "nextText", "Play next song"},
      {"pauseLabel", "<Pause>", "pauseText", "(Un)Pause"},
      {"findLabel", "<FindSong>", "findText", "Search for songs"},
      {"selectAllLabel", "<SelectAllAlbum>", "selectAllText", "Queue all songs from selected album"},
      {"deSelectAllLabel", "<DeSelectAllAlbum>", "deSelectAllText",
       "Remove all songs in selected album from the queue"},
      {"volumeUpLabel", "<VolumeUp>", "volumeUpText", "Volume Up"},
      {"volumeDownLabel", "<VolumeDown>", "volumeDownText", "Volume Down"},
      {"settingsLabel", "<Settings>", "settingsText", "Settings"},
      {"exitLabel", "<Exit>", "exitText", "Exit"},
      {"helpLabel", "<Help> or <Help1>", "helpText", "Help"},
      {"upLabel", "<Up>", "upText", "Moves one up in the library/songs list"},
      {"downLabel", "<Down>", "downText", "Moves one down in the library/songs list"},
      {"prevLibraryLabel", "<PrevLibrary>", "prevLibraryText",
       "Toggles the library categories from right to left"},
      {"nextLibraryLabel", "<NextLibrary>", "nextLibraryText",
       "Toggles the library categories from left to right"},
      {"switchLeftLabel", "<SwitchFocusLeft>", "switchLeftText",
       "Moves the focus from the songs list to the library list"},
      {"switchRightLabel", "<SwitchFocusRight>", "switchRightText",
       "Moves the focus from the library list to the songs list"},
      {"pageUpLabel", "<PageUp>", "pageUpText", "PageUp in the Library or songs list"},
      {"pageDownLabel", "<PageDown>", "pageDownText", "PageDown in the Library or songs list"},
      {"selectLabel", "<Select>", "selectText", "Select library / Song"},
  };
  // The window must be shown before the labels are read, because showing it is what fetches the
  // shortcut texts.
  form.show();
  const QLabel* heading = label("navigationLabel");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->text(), QStringLiteral("Navigation keys"));
  // Starts below zero so that a first row at y 0 would still pass. The comparison is strict, so
  // two rows on the same line fail.
  int previousTop = -1;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const auto& row = rows[i];
    SCOPED_TRACE(row.label);
    QLabel* key = label(row.label);
    QLabel* description = label(row.description);
    ASSERT_NE(key, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(key->text(), QString::fromLatin1(row.shows));
    EXPECT_EQ(description->text(), QString::fromLatin1(row.descriptionText));
    EXPECT_EQ(key->x(), 20);
    EXPECT_EQ(description->x(), 160);
    EXPECT_EQ(description->y(), key->y());
    // Top to bottom in the table's order, the heading after the help row.
    EXPECT_GT(key->y(), previousTop);
    previousTop = key->y();
    // Rows 0 to 11, clearLabel to helpLabel, belong above the heading, and the rest from upLabel
    // on belong below it. A row added to the upper group has to raise this 12. Comparing the two
    // booleans checks both directions at once.
    const bool firstGroup = i < 12;
    EXPECT_EQ(key->y() < heading->y(), firstGroup);
  }
  // The key column lines the keys up in a fixed-pitch face.
  EXPECT_TRUE(QFontInfo(label("clearLabel")->font()).fixedPitch());
}

TEST_F(THelp1FormTest, EveryShowingTakesTheShortcutTextsAsTheyAreThen) {
  partner.texts[QStringLiteral("Help")] = QStringLiteral("F1");
  partner.texts[QStringLiteral("Help1")] = QStringLiteral("Ctrl+H");
  form.show();
  EXPECT_EQ(label("helpLabel")->text(), QStringLiteral("F1 or Ctrl+H"));
  // The window has to go away first: calling show() on a visible widget brings no new show event,
  // so the changed texts would not be fetched.
  form.hide();
  partner.texts[QStringLiteral("Help")] = QStringLiteral("F2");
  partner.texts[QStringLiteral("Pause")] = QStringLiteral("Space");
  form.show();
  EXPECT_EQ(label("helpLabel")->text(), QStringLiteral("F2 or Ctrl+H"));
  EXPECT_EQ(label("pauseLabel")->text(), QStringLiteral("Space"));
}

// Closing stores the position, and the next showing reads it back. The size is fixed by the window
// itself, so a stored width and height must have no effect.
TEST_F(THelp1FormTest, ThePlaceSurvivesACloseButTheStoredSizeIsNotTaken) {
  form.show();
  form.move(123, 77);
  form.close();
  // The default of -1 differs from the expected values, so a place that was never written cannot
  // pass.
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("Help1Form"), QStringLiteral("Left"), -1), 123);
  EXPECT_EQ(TPropertyStorage::ReadInteger(QStringLiteral("Help1Form"), QStringLiteral("Top"), -1), 77);
  // Written after the close, so that saving the place cannot overwrite these values before the
  // next showing reads them.
  TPropertyStorage::WriteInteger(QStringLiteral("Help1Form"), QStringLiteral("Width"), 900);
  TPropertyStorage::WriteInteger(QStringLiteral("Help1Form"), QStringLiteral("Height"), 700);
  // Moves the hidden window elsewhere, so that finding it at 123, 77 again proves the place came
  // from the store and not from the widget.
  form.move(5, 5);

  form.show();
  EXPECT_EQ(form.pos(), QPoint(123, 77));
  EXPECT_EQ(form.size(), QSize(600, 447));
}

TEST_F(THelp1FormTest, CloseButtonAndCloseLogTheQuery) {
  enum class Way { Button, Close };
  for (Way way : {Way::Button, Way::Close}) {
    SCOPED_TRACE(int(way));
    // Cleared on each pass, so the count of exactly one below belongs to this way of closing
    // alone. A button that queried twice would fail too.
    Log::memory().clear();
    form.show();
    if (way == Way::Button) {
      auto* button = form.findChild<QToolButton*>(QStringLiteral("CloseButton"));
      ASSERT_NE(button, nullptr);
      // The button ends at the window's right edge: 576 + 24 = 600.
      EXPECT_EQ(button->geometry(), QRect(576, 0, 24, 24)) << "top right";
      QTest::mouseClick(button, Qt::LeftButton);
    } else {
      form.close();
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Log::memory().toText().count(QStringLiteral("Help1Form: FormCloseQuery")), 1);
  }
}

TEST_F(THelp1FormTest, HidingGivesTheFocusBackUnlessThePlayerCloses) {
  form.show();
  form.hide();
  EXPECT_EQ(partner.focusChecks, 1);
  form.show();
  // Qt keeps isVisible() true for a minimised window, so this must not count as hiding.
  form.showMinimized();
  EXPECT_EQ(partner.focusChecks, 1) << "a minimised window is still showing";
  form.showNormal();
  // With this flag set, the last hide must leave the count at 1. Without it, the hide would ask
  // for the focus as the first one did.
  ApplicationClosing = true;
  form.hide();
  EXPECT_EQ(partner.focusChecks, 1);
}

TEST_F(THelp1FormTest, WithoutAPictureTheWindowIsBlackAndAPictureIsStretchedOverIt) {
  // Only the background is looked at, not the rows on it.
  for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
  // Stops at the first pixel that is not black. An image without pixels would also return true,
  // which is why the size is asserted before the first use.
  auto allBlack = [](const QImage& shot) {
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        if (shot.pixelColor(x, y) != QColor(Qt::black)) return false;
      }
    }
    return true;
  };
  QImage shot = testpictures::Grab(&form);
  ASSERT_EQ(shot.size(), QSize(600, 447));
  EXPECT_TRUE(allBlack(shot));

  QImage checker(2, 2, QImage::Format_RGB32);
  const QColor colours[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};  // [row][column]
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) checker.setPixelColor(x, y, colours[y][x]);
  }
  form.SetBackgroundImage(checker);
  for (QSize client : {QSize(600, 447), QSize(320, 200)}) {
    SCOPED_TRACE(client.width());
    form.resize(client);
    shot = testpictures::Grab(&form);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        // Samples the middle of each quarter, away from the borders where stretched colours may
        // blend. At 600 x 447 that is x 150 or 450 and y 111 or 334; at 320 x 200 it is x 80 or
        // 240 and y 50 or 150.
        const QColor seen = shot.pixelColor(client.width() / 4 + client.width() / 2 * x,
                                            client.height() / 4 + client.height() / 2 * y);
        EXPECT_TRUE(near(seen, colours[y][x])) << x << "," << y << " " << seen.name().toStdString();
      }
    }
    EXPECT_EQ(form.CachedBackground().size(), client) << "rebuilt at the new size";
  }

  // The next skin without a picture takes the old one away.
  form.SetBackgroundImage(QImage());
  EXPECT_TRUE(allBlack(testpictures::Grab(&form)));
}

TEST_F(THelp1FormTest, TheWindowIsDraggedByItsRows) {
  form.show();
  form.move(100, 80);
  // The grip is the centre of a description label, but the events go straight to the form. This
  // works because geometry() is given in the parent's coordinates.
  const QPoint grip = label("resetText")->geometry().center();
  QTest::mousePress(&form, Qt::LeftButton, {}, grip);
  QTest::mouseMove(&form, grip + QPoint(30, 20));
  // This point is relative to the window, which has already moved, so on the screen it lies a
  // further 30, 20 on. The expected position holds only if the release itself moves nothing.
  QTest::mouseRelease(&form, Qt::LeftButton, {}, grip + QPoint(30, 20));
  EXPECT_EQ(form.pos(), QPoint(130, 100));
}
