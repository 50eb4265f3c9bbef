// The help window with the real main window behind it: the keys it lists are
// the ones the settings configure, putting it away gives the keyboard back to
// the library, and the skin's "Help.jpg" is what it shows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/THelp1Form.h"
#include "tests/app/ShippedSkinWindowFixture.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/WidgetPictures.h"

namespace {

// The shipped skin, whose library browser the focus goes back to.
class HelpWindowTest : public ShippedSkinWindowFixture {
 protected:
  static THelp1Form* help() { return GetFactory()->GetHelpForm(); }
  static QString labelText(const char* name) {
    const auto* label = help()->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<no label>");
  }
};

// A skin of the test's own making.
class HelpSkinTest : public LibraryWindowFixture {
 protected:
  static THelp1Form* help() { return GetFactory()->GetHelpForm(); }
};

bool near(const QColor& a, const QColor& b) {
  return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12 && qAbs(a.blue() - b.blue()) < 12;
}

}  // namespace

TEST_F(HelpWindowTest, TheKeyColumnShowsTheShortcutsTheSettingsConfigure) {
  const struct {
    const char* label;
    const char* key;
    const char* text;
  } rows[] = {
      {"clearLabel", "ClearPlaylist", "Alt+Shift+A"},
      {"resetLabel", "ResetPlaylist", "Alt+Shift+B"},
      {"nextLabel", "PlayNext", "Alt+Shift+C"},
      {"pauseLabel", "Pause", "Alt+Shift+D"},
      {"findLabel", "FindSong", "Alt+Shift+E"},
      {"selectAllLabel", "SelectAllAlbum", "Alt+Shift+F"},
      {"deSelectAllLabel", "DeSelectAllAlbum", "Alt+Shift+G"},
      {"volumeUpLabel", "VolumeUp", "Alt+Shift+H"},
      {"volumeDownLabel", "VolumeDown", "Alt+Shift+I"},
      {"settingsLabel", "Settings", "Alt+Shift+J"},
      {"exitLabel", "Exit", "Alt+Shift+K"},
      {"upLabel", "Up", "Alt+Shift+L"},
      {"downLabel", "Down", "Alt+Shift+M"},
      {"prevLibraryLabel", "PrevLibrary", "Alt+Shift+N"},
      {"nextLibraryLabel", "NextLibrary", "Alt+Shift+O"},
      {"switchLeftLabel", "SwitchFocusLeft", "Alt+Shift+P"},
      {"switchRightLabel", "SwitchFocusRight", "Alt+Shift+Q"},
      {"pageUpLabel", "PageUp", "Alt+Shift+R"},
      {"pageDownLabel", "PageDown", "Alt+Shift+S"},
      {"selectLabel", "Select", "Alt+Shift+T"},
  };
  for (const auto& row : rows) {
    TPropertyStorage::WriteString(QStringLiteral("ShortCuts"), QString::fromLatin1(row.key),
                                  QString::fromLatin1(row.text));
  }
  // "Help1" keeps its default.
  TPropertyStorage::WriteString(QStringLiteral("ShortCuts"), QStringLiteral("Help"), QStringLiteral("F2"));
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);

  form.helpButtonClick();
  ASSERT_TRUE(help()->isVisible());
  EXPECT_EQ(labelText("helpLabel"), QStringLiteral("F2 or Ctrl+H"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(labelText(row.label), QString::fromLatin1(row.text));
  }
  help()->close();
  form.CleanUp();
}

TEST_F(HelpWindowTest, PuttingTheHelpAwayGivesTheKeyboardBackToTheLibraryUnlessThePlayerCloses) {
  writeLibrary({QStringLiteral("Alive")});
  TMainForm form;
  form.ShowMainWindow();
  startUp(form);
  for (bool closing : {false, true}) {
    SCOPED_TRACE(closing);
    form.helpButtonClick();
    ASSERT_TRUE(help()->isVisible());
    // The operator went back to the player with the help still up and left the lists.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &form; }, kWaitMs));
    form.queue()->setFocusPolicy(Qt::StrongFocus);
    form.queue()->setFocus();
    ASSERT_TRUE(form.queue()->hasFocus());
    ASSERT_FALSE(form.libraryControl()->hasFocus());
    ApplicationClosing = closing;
    Log::memory().clear();

    help()->close();
    EXPECT_EQ(form.libraryControl()->hasFocus(), !closing);
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("Changed focus to Library")), !closing);
  }
  form.CleanUp();
}

TEST_F(HelpSkinTest, TheSkinsHelpPictureIsStretchedOverTheWindowAndASkinWithoutOneLeavesItBlack) {
  QImage checker(64, 64, QImage::Format_RGB32);
  const QColor colours[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};  // [row][column]
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) checker.setPixelColor(x, y, colours[y][x]);
  }
  checker = checker.copy(0, 0, 2, 2).scaled(64, 64);  // four solid quadrants
  // No "Skin" setting: the default archive name is missing, so the shipped one is used.
  const QString skin = folders.app(QStringLiteral("skins/The Qorvane.zip"));
  for (bool withPicture : {true, false}) {
    SCOPED_TRACE(withPicture);
    std::vector<SkinMember> members = {{QStringLiteral("positions.ini"), positionsIni(5000)}};
    if (withPicture) members.push_back({QStringLiteral("Help.jpg"), encodedPicture(checker, "JPG")});
    ASSERT_TRUE(writeZip(skin, members));
    TMainForm form;  // loads the skin
    // Only the background is looked at, not the rows on it.
    for (QWidget* child : help()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->hide();
    const QImage shot = testpictures::Grab(help());
    // The window's design size, or that grown with the screen the test runs on.
    const QSize size = help()->size();
    ASSERT_GE(size.width(), 600);
    ASSERT_GE(size.height(), 447);
    ASSERT_EQ(shot.size(), size);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        const QColor seen = shot.pixelColor(size.width() / 4 + size.width() / 2 * x,
                                            size.height() / 4 + size.height() / 2 * y);
        EXPECT_TRUE(near(seen, withPicture ? colours[y][x] : QColor(Qt::black)))
            << x << "," << y << " " << seen.name().toStdString();
      }
    }
    for (QWidget* child : help()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) child->show();
    form.CleanUp();
  }
  // The main windows have gone; the help window outlives them and holds nothing of theirs.
  EXPECT_EQ(help()->Partner(), nullptr);
}
