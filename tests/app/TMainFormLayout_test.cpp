// The main window laid out by generated skins on a 1920 x 1080 offscreen client.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QTreeWidget>
#include <stdexcept>

#include "controls/TQuivIconBarControl.h"
#include "mainwindow/skin/WindowSkin.h"
#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/skin/CoverWindowPlacement.h"
#include "platform/log/Log.h"
#include "playback/TMyQueue.h"
#include "settings/TSettingsForm.h"
#include "tests/app/PlayerFolders.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Paints its widget in one flat colour instead of the widget's own drawing.
class FlatFill : public QObject {
 public:
  // The target is also the QObject parent, so the filter is deleted with its widget and a caller
  // can create it with a bare new.
  FlatFill(QWidget* target, QColor colour) : QObject(target), colour_(colour) {
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Other events pass through, so the widget still lays itself out and reacts as usual.
    if (event->type() != QEvent::Paint) return false;
    auto* widget = static_cast<QWidget*>(watched);
    QPainter(widget).fillRect(widget->rect(), colour_);
    // Returning true ends the event here; otherwise the widget's own drawing would cover the fill.
    return true;
  }

 private:
  QColor colour_;
};

// Builds one full-screen form per test at 1920 x 1080, the size that the expected rectangles
// belong to. Tests usually call loadSkin, which lays the window out, and then read geometry by
// object name.
class MainFormLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplicationClosing = false;
    Log::memory().clear();
    APPDIR = folders.appDir();
    // Built after APPDIR is set, so the form starts on the test's own folders.
    form = std::make_unique<TMainForm>();
    form->resize(1920, 1080);
  }
  void TearDown() override {
    // The form goes before the factory, which is why it is held by pointer and not as a plain
    // member.
    form.reset();
    DeleteFactory();
  }

  // A skin of its layout text and a dark background.
  void loadSkin(const QByteArray& layout, const char* name = "Layout.zip") {
    // A failed assertion here leaves only this helper, not the calling test. The layout text is
    // added after the generated positions, and calls without a name write the same Layout.zip
    // again.
    const QString path = APPDIR + QStringLiteral("/skins/") + QString::fromLatin1(name);
    ASSERT_TRUE(writeZip(path, {{QStringLiteral("positions.ini"), positionsIni(5000) + layout},
                                {QStringLiteral("BackGround.png"), solidPicture(Qt::black)}}));
    form->LoadSkin(QString::fromLatin1(name));
  }
  QWidget* control(const char* name) const { return form->findChild<QWidget*>(QString::fromLatin1(name)); }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  PlayerFolders folders;
  std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormLayoutTest, DefaultLayoutScaledToFullHdAndStableOverReloads) {
  struct Expected {
    const char* name;
    QRect geometry;
  };
  const Expected expected[] = {
      {"QuivLibraryControl", QRect(129, 396, 553, 637)},
      {"Queue", QRect(714, 396, 491, 146)},
      {"SpectrumPanel1", QRect(236, 203, 1447, 130)},
  };
  // A control of the test's own, to follow a font's scaling. It is listed in Rects under its
  // object name, since SetupScreen finds controls that way.
  auto* label = new QLabel(QStringLiteral("x"), form.get());
  label->setObjectName(QStringLiteral("StatusLabel"));
  QFont font = label->font();
  font.setPointSizeF(10);
  label->setFont(font);
  form->Skin().Rects().Put(label->objectName(), DesignRect{100, 100, 120, 200});
  // Each load must scale from the design values, not from the last result. Otherwise the label's
  // font would go from 10 to 14.0625 points and then on to about 19.78 at the second load.
  for (int load = 1; load <= 3; ++load) {
    SCOPED_TRACE(load);
    loadSkin("");
    for (const Expected& e : expected) EXPECT_EQ(control(e.name)->geometry(), e.geometry) << e.name;
    EXPECT_EQ(form->queue()->InfoOffset, 5);
    EXPECT_EQ(form->Skin().LargeCoverBounds(), QRect(735, 649, 450, 337));
    EXPECT_EQ(form->findChild<TQuivIconBarControl*>(QStringLiteral("QuivExitIconBar"))->Position(), -37);
    // 1.40625 is 1080 / 768, the vertical scale, which gives 14.0625 points.
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10 * 1.40625);
  }
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("LoadAndSetupPositions Done")));
}

TEST_F(MainFormLayoutTest, BarPlacementsFromTheLayout) {
  struct Case {
    const char* layout;
    TPlacement placement;
    QPoint pos;  // checked for "None" only
  };
  auto* bar = form->findChild<TQuivIconBarControl*>(QStringLiteral("QuivIconBarControl1"));
  // A known start: the first case, "Placement=top", must leave the bar at the bottom.
  bar->SetPlacement(TPlacement::pBottom);
  const Case cases[] = {
      {"[Icon Bar]\r\nPlacement=top\r\n", TPlacement::pBottom, {}},
      {"[Icon Bar]\r\nPlacement=None\r\n", TPlacement::pNone, {281, 210}},
      {"[Icon Bar]\r\nPlacement=Right\r\nPosition=100\r\n", TPlacement::pRight, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    loadSkin(c.layout);
    EXPECT_EQ(bar->Placement(), c.placement);
    if (c.placement == TPlacement::pNone) {
      EXPECT_EQ(bar->pos(), c.pos);
    }
    if (c.placement == TPlacement::pRight) {
      // Position is scaled along the width: 100 * 1920 / 1024 is 187.5, and the fraction is
      // dropped.
      EXPECT_EQ(bar->Position(), 187);
    }
  }
}

// Small screens get the small icons in both bars; every load decides again.
TEST_F(MainFormLayoutTest, IconBarsTakeTheIconSizesOfTheClientArea) {
  struct Case {
    QSize client;
    int iconSize;
    int iconSizeLarge;
  };
  // The small size returns after the large one, so a choice kept from the load before would fail
  // the third case. 1280 x 800 still counts as small.
  const Case cases[] = {
      {{1024, 768}, 32, 48},
      {{1920, 1080}, 48, 64},
      {{1280, 800}, 32, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.client.width());
    // Resized before the load, because the load is what picks the icon sizes.
    form->resize(c.client);
    loadSkin("");
    for (const char* name : {"QuivIconBarControl1", "QuivExitIconBar"}) {
      auto* bar = form->findChild<TQuivIconBarControl*>(QString::fromLatin1(name));
      EXPECT_EQ(bar->IconSize(), c.iconSize) << name;
      EXPECT_EQ(bar->IconSizeLarge(), c.iconSizeLarge) << name;
    }
  }
}

// The radio panel's bar pictures are kept from the skin and shown at their own heights.
TEST_F(MainFormLayoutTest, TheRadioBarPicturesAreKept) {
  // The two heights differ, 40 and 9, so swapped pictures would show. loadSkin cannot be used here
  // because the archive needs extra members.
  ASSERT_TRUE(writeZip(APPDIR + QStringLiteral("/skins/Radio.zip"),
                       {{QStringLiteral("positions.ini"), positionsIni(5000)},
                        {QStringLiteral("RadioTop.jpg"), solidPicture(Qt::white, "JPG", QSize(300, 40))},
                        {QStringLiteral("RadioBottom.jpg"), solidPicture(Qt::white, "JPG", QSize(300, 9))}}));
  form->LoadSkin(QStringLiteral("Radio.zip"));
  EXPECT_EQ(form->Skin().RadioTop().size(), QSize(300, 40));
  EXPECT_EQ(form->Skin().RadioBottom().size(), QSize(300, 9));
  // The radio panel's bars are as high as their pictures, at the panel's top and bottom.
  control("radioPanel")->layout()->activate();
  EXPECT_EQ(control("ImageRadioTop")->height(), 40);
  EXPECT_EQ(control("ImageRadioTop")->y(), 0);
  EXPECT_EQ(control("ImageRadioBottom")->height(), 9);
  // QRect::bottom is the last row inside the rectangle, so a bar flush with the panel's end has
  // its bottom at height - 1.
  EXPECT_EQ(control("ImageRadioBottom")->geometry().bottom(), control("radioPanel")->height() - 1);
  EXPECT_GT(control("radioTreeView")->height(), 0);
  // A skin without the pictures must clear those of the skin before, and the bars shrink to
  // nothing.
  loadSkin("");
  EXPECT_TRUE(form->Skin().RadioTop().isNull());
  // Qt applies layout changes later, from the event loop; activating the layout now makes the
  // heights below current.
  control("radioPanel")->layout()->activate();
  EXPECT_EQ(control("ImageRadioTop")->height(), 0);
}

TEST_F(MainFormLayoutTest, BothStationTreesTakeTheRadioPanelsColour) {
  struct Case {
    const char* layout;
    QColor base;
  };
  // The number holds red in its lowest byte: 0x00112233 gives red 0x33, green 0x22 and blue 0x11.
  // Colour names work too, and without the key the grey 0x88 applies.
  const Case cases[] = {
      {"[Radio Panel]\r\nBackground color=0x00112233\r\n", QColor(0x33, 0x22, 0x11)},
      {"[Radio Panel]\r\nBackground color=clRed\r\n", QColor(255, 0, 0)},
      {"", QColor(0x88, 0x88, 0x88)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    loadSkin(c.layout);
    // One tree belongs to the main window and the other to the settings dialog, which the skin
    // load must reach as well.
    for (QWidget* tree :
         {control("radioTreeView"), static_cast<QWidget*>(GetFactory()->GetSettingsForm()->StationTree())}) {
      EXPECT_EQ(tree->palette().color(QPalette::Base), c.base) << tree->window()->objectName().toStdString();
    }
  }
}

// SetupScreen is watched from inside, through the cover placement it calls. All three timers must
// be stopped at that moment and back in their earlier states afterwards, whether the call returns
// or throws.
TEST_F(MainFormLayoutTest, SetupScreenHoldsTheTimersAndRestoresThemOnEveryExit) {
  loadSkin("");
  // Mixed states on purpose: a restore that simply started all the timers would wake the
  // spectrum's.
  form->secondTimer()->start();
  form->spectrumTimer()->stop();
  form->securityTimer()->start();
  // The cover windows are placed while the screen is set up: the moment to look at the timers.
  struct Covers : CoverWindowPlacement {
    TMainForm* form = nullptr;
    std::vector<bool> during;
    int calls = 0;
    bool throwInside = false;
    void PlaceCoverWindows(const QRect&, const QRect&) override {
      // Hides the member pointer of the same name behind a reference for the rest of the call.
      TMainForm& form = *this->form;
      ++calls;
      during = {form.secondTimer()->isActive(), form.spectrumTimer()->isActive(),
                form.securityTimer()->isActive()};
      // Without the guard against nesting this would come back into PlaceCoverWindows without end;
      // calls staying at 1 shows that it holds.
      form.Skin().SetupScreen();  // nested: returns at once
      if (throwInside) throw std::runtime_error("cover window");
    }
  } covers;
  covers.form = form.get();
  form->Skin().SetCoverWindowPlacement(covers);
  std::vector<bool>& during = covers.during;
  int& calls = covers.calls;
  bool& throwInside = covers.throwInside;
  // The normal run goes first, so the throwing one also shows that the guard was released after
  // it.
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws);
    throwInside = throws;
    calls = 0;
    if (throws) {
      EXPECT_THROW(form->Skin().SetupScreen(), std::runtime_error);
    } else {
      form->Skin().SetupScreen();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(during, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(form->secondTimer()->isActive());
    EXPECT_FALSE(form->spectrumTimer()->isActive());
    EXPECT_TRUE(form->securityTimer()->isActive());
    // The library's update bracket must be closed too, even when the exception cut the setup
    // short.
    EXPECT_FALSE(form->libraryControl()->IsUpdating());
  }
}

// A control missing from the list of design rectangles has nothing to be scaled from, so it keeps
// its geometry and is named in the log.
TEST_F(MainFormLayoutTest, AnUnlistedControlIsLoggedAndStaysPut) {
  auto* stray = new QWidget(form.get());
  stray->setObjectName(QStringLiteral("Stray"));
  stray->setGeometry(5, 6, 7, 8);
  loadSkin("");
  EXPECT_EQ(stray->geometry(), QRect(5, 6, 7, 8));
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("SetupScreen: Component <Stray> not found in list unable to place component correct!")));
}

// Checks the painted picture and not just the geometry: each panel is filled with its own colour,
// and the colours are looked up in a grab of the whole form.
TEST_F(MainFormLayoutTest, PanelsRenderAtTheirScaledPlaces) {
  struct Panel {
    const char* name;
    QRect expected;
    QColor colour;
  };
  const Panel panels[] = {
      {"QuivLibraryControl", QRect(129, 396, 553, 637), QColor(200, 30, 30)},
      {"Queue", QRect(714, 396, 491, 146), QColor(30, 200, 30)},
      {"SpectrumPanel1", QRect(236, 203, 1447, 130), QColor(30, 30, 200)},
  };
  loadSkin("");
  for (const Panel& p : panels) {
    QWidget* widget = control(p.name);
    ASSERT_NE(widget, nullptr) << p.name;
    widget->show();
    // The widget owns the filter, so nothing here has to delete it.
    new FlatFill(widget, p.colour);
  }
  const QImage shot = form->grab().toImage();
  // Also makes sure that one picture pixel is one widget unit, which the lookups below depend on.
  ASSERT_EQ(shot.size(), QSize(1920, 1080));
  for (const Panel& p : panels) {
    // The centre alone would also match a panel that is too wide, hence the second look two pixels
    // left of the edge. For the library that is (405, 714) and then (127, 714).
    EXPECT_EQ(shot.pixelColor(p.expected.center()), p.colour) << p.name;
    // Just outside the rectangle's left edge the panel's colour must not show.
    EXPECT_NE(shot.pixelColor(p.expected.left() - 2, p.expected.center().y()), p.colour) << p.name;
  }
}

}  // namespace
