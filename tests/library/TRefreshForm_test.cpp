// The progress panel: its count starts afresh at each showing while the labels keep what they
// showed, it sits centred over a window with the window's integer arithmetic, leaves that window
// whole when closed, and its Cancel button asks the operation to stop.

#include "library/TRefreshForm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include "core/Translator.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetPictures.h"

namespace {

QLabel* label(const TRefreshForm& panel, const char* name) {
  return panel.findChild<QLabel*>(QString::fromLatin1(name));
}

// Where child stands in the panel, whatever it sits on.
QRect placeIn(const TRefreshForm& panel, const QWidget* child) {
  return QRect(child->mapTo(&panel, QPoint(0, 0)), child->size());
}

// Every pixel of the area that is not background, as the text draws it.
QList<QColor> litPixels(const QImage& picture, const QRect& area) {
  QList<QColor> lit;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor colour = picture.pixelColor(x, y);
      if (colour.red() + colour.green() + colour.blue() > 60) lit.append(colour);
    }
  }
  return lit;
}

TEST(RefreshForm, CountsFromEachShowingWhileTheLabelsKeepTheirTexts) {
  TRefreshForm panel;
  panel.show();
  for (const char* name : {"One.mp3", "Two.mp3", "Three.mp3"}) panel.FileDone(QString::fromLatin1(name));
  EXPECT_EQ(panel.Count(), 3);
  EXPECT_EQ(label(panel, "FilesLabel")->text(), QStringLiteral("3"));
  EXPECT_EQ(label(panel, "FileLabel")->text(), QStringLiteral("Three.mp3"));

  panel.SetTitle(QStringLiteral("Copying files - please wait..."));
  panel.hide();
  panel.show();
  EXPECT_EQ(panel.Count(), 0);
  EXPECT_EQ(label(panel, "FilesLabel")->text(), QStringLiteral("3"));
  EXPECT_EQ(label(panel, "FileLabel")->text(), QStringLiteral("Three.mp3"));
  EXPECT_EQ(label(panel, "titleLabel")->text(), QStringLiteral("Copying files - please wait..."));

  panel.FileDone(QStringLiteral("Four.mp3"));
  EXPECT_EQ(label(panel, "FilesLabel")->text(), QStringLiteral("1"));
  EXPECT_EQ(label(panel, "FileLabel")->text(), QStringLiteral("Four.mp3"));
  panel.hide();
}

// Integer halves truncated toward zero: a window smaller than the panel puts it at negative places.
TEST(RefreshForm, ShowCenteredSitsInTheMiddleOfTheWindowsClientArea) {
  struct Case {
    QSize client;
    QPoint expected;
  };
  const Case cases[] = {
      {{800, 600}, {100, 277}},
      {{601, 47}, {0, 0}},
      {{101, 21}, {-249, -12}},
  };
  TRefreshForm panel;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client.width() << "x" << c.client.height());
    QWidget form;
    form.resize(c.client);
    form.show();
    panel.ShowCentered(&form);
    // A control the window shows after the panel came: shown again, the panel is on top of it.
    QWidget other(&form);
    other.setGeometry(0, 0, c.client.width(), c.client.height());
    other.show();
    panel.ShowCentered(&form);
    EXPECT_EQ(panel.parentWidget(), &form);
    EXPECT_FALSE(panel.isWindow());
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.pos(), c.expected);
    const QPoint middle = panel.mapTo(&form, QPoint(TRefreshForm::kWidth / 2, TRefreshForm::kHeight / 2));
    ASSERT_TRUE(form.rect().contains(middle));
    EXPECT_TRUE(panel.isAncestorOf(form.childAt(middle))) << "the panel is on top";
    panel.Close();
  }
}

TEST(RefreshForm, CloseLeavesTheWindowWholeAndThePanelOutlivesIt) {
  TRefreshForm panel;
  QPointer<QWidget> child;
  {
    QWidget form;
    child = new QWidget(&form);
    form.resize(700, 100);
    form.show();
    panel.ShowCentered(&form);
    panel.FileDone(QStringLiteral("One.mp3"));
    panel.Close();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(panel.parentWidget(), nullptr);
    EXPECT_EQ(form.children(), QObjectList{child.data()});
  }
  EXPECT_TRUE(child.isNull());
  EXPECT_TRUE(panel.isWindow());
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Still a working panel after the window it was shown over is gone.
  panel.show();
  panel.FileDone(QStringLiteral("Two.mp3"));
  EXPECT_EQ(label(panel, "FilesLabel")->text(), QStringLiteral("1"));
  panel.hide();
}

TEST(RefreshForm, ControlsStandWhereTheFormPutsThem) {
  TRefreshForm panel;
  panel.show();
  EXPECT_EQ(testpictures::Grab(&panel).size(), QSize(600, 46));
  EXPECT_EQ(panel.windowTitle(), QStringLiteral("Refreshing Library"));
  const std::pair<const char*, QRect> places[] = {
      {"ImagePanel1", QRect(0, 0, 554, 46)}, {"ImagePanel3", QRect(554, 0, 46, 46)},
      {"titleLabel", QRect(10, 2, 233, 14)}, {"FileLabel", QRect(10, 16, 542, 14)},
      {"Label2", QRect(10, 30, 94, 14)},     {"FilesLabel", QRect(108, 30, 78, 14)},
  };
  for (const auto& [name, place] : places) {
    SCOPED_TRACE(name);
    const QWidget* control = panel.findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(placeIn(panel, control), place);
  }
  // The Cancel button keeps to the free end of the bottom line.
  const QRect cancel = placeIn(panel, panel.findChild<QPushButton*>(QStringLiteral("cancelButton")));
  EXPECT_GE(cancel.left(), 190);
  EXPECT_LE(cancel.right(), 552);
  EXPECT_GE(cancel.top(), 30);
  EXPECT_LE(cancel.bottom(), 45);
  // A long name does not widen its label.
  panel.FileDone(QString(300, QLatin1Char('W')));
  EXPECT_EQ(placeIn(panel, label(panel, "FileLabel")), QRect(10, 16, 542, 14));
  for (const char* name : {"titleLabel", "FileLabel", "Label2", "FilesLabel"}) {
    SCOPED_TRACE(name);
    const QFont font = label(panel, name)->font();
    EXPECT_EQ(font.family(), QStringLiteral("Arial"));
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pixelSize(), 11);
  }
  panel.hide();
}

// The file's name in green on black, the other labels in white.
TEST(RefreshForm, TheFileNameIsGreenTheRestWhite) {
  TRefreshForm panel;
  panel.show();
  panel.FileDone(QStringLiteral("HIM - Wicked Game.mp3"));
  const QImage picture = testpictures::Grab(&panel);
  EXPECT_EQ(picture.pixelColor(300, 40), QColor(Qt::black)) << "the background";

  const QColor green(86, 156, 84);
  EXPECT_EQ(label(panel, "FileLabel")->palette().color(QPalette::WindowText), green);
  const QList<QColor> file = litPixels(picture, placeIn(panel, label(panel, "FileLabel")));
  ASSERT_FALSE(file.isEmpty());
  int brightest = 0;
  for (const QColor& colour : file) {
    EXPECT_GT(colour.green(), colour.red());
    EXPECT_GT(colour.green(), colour.blue());
    EXPECT_LE(colour.green(), green.green());
    brightest = std::max(brightest, colour.green());
  }
  EXPECT_GT(brightest, 120);
  for (const char* name : {"titleLabel", "Label2", "FilesLabel"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(label(panel, name)->palette().color(QPalette::WindowText), QColor(Qt::white));
    const QList<QColor> text = litPixels(picture, placeIn(panel, label(panel, name)));
    ASSERT_FALSE(text.isEmpty());
    for (const QColor& colour : text)
      EXPECT_LE(std::abs(colour.red() - colour.green()), 8) << "grey, not tinted";
  }
  panel.hide();
}

TEST(RefreshForm, CancelAsksTheOperationToStopUntilTheNextShowing) {
  TRefreshForm panel;
  QSignalSpy requests(&panel, &TRefreshForm::CancelRequested);
  panel.show();
  EXPECT_FALSE(panel.Cancelled());
  panel.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
  EXPECT_TRUE(panel.Cancelled());
  EXPECT_EQ(requests.count(), 1);
  panel.hide();
  panel.show();
  EXPECT_FALSE(panel.Cancelled());
  EXPECT_EQ(requests.count(), 1);
  panel.hide();
}

// The fixed captions follow the language file at each showing; the title does until an operation names
// itself.
TEST(RefreshForm, CaptionsAreTranslatedButTheWorkingTextsStay) {
  ScopedSettings settings;
  const QString path = settings.data.file(QStringLiteral("Deutsch.ini"));
  writeFileBytes(path, QStringLiteral("[RefreshForm]\r\nFiles handled:=Bearbeitet:\r\nCancel=Abbrechen\r\n"
                                      "Refreshing library - please wait...=Bibliothek wird erneuert...\r\n")
                           .toUtf8());
  Translator translator;
  translator.SetLanguages({QStringLiteral("Deutsch"), QStringLiteral("English")}, 0);
  translator.Open(path);
  TRefreshForm panel;
  panel.show();
  EXPECT_EQ(label(panel, "Label2")->text(), QStringLiteral("Bearbeitet:"));
  EXPECT_EQ(panel.findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(),
            QStringLiteral("Abbrechen"));
  EXPECT_EQ(label(panel, "titleLabel")->text(), QStringLiteral("Bibliothek wird erneuert..."));
  panel.FileDone(QStringLiteral("One.mp3"));
  panel.SetTitle(QStringLiteral("Kopieren..."));
  panel.hide();
  panel.show();
  EXPECT_EQ(label(panel, "titleLabel")->text(), QStringLiteral("Kopieren..."));
  EXPECT_EQ(label(panel, "FilesLabel")->text(), QStringLiteral("1"));
  EXPECT_EQ(label(panel, "Label2")->text(), QStringLiteral("Bearbeitet:"));
  panel.hide();
}

}  // namespace
