// Plug-in libraries in the visual library: a working one draws into the player's frame from the
// channel's sound and follows resizes; files that are no plug-in of this interface, and paths
// that leave the plug-in folder, are refused with a line in the log and nothing drawn.

#include <QDir>
#include <QFile>
#include <QImage>

#include "platform/log/Log.h"
#include "tests/platform/visual/VisualLibraryFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr uint32_t kPluginColour = 0xFF20C040u;

class VisualPluginTest : public VisualLibraryTest {
 protected:
  void SetUp() override {
    VisualLibraryTest::SetUp();
    // folder/app is the program folder; folder/outside and folder/app-other lie beside it.
    root = folder.filePath(QStringLiteral("app"));
    for (const char* sub : {"app/plugins", "outside", "app-other"})
      ASSERT_TRUE(QDir(folder.path()).mkpath(sub));
    copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN), QStringLiteral("app/plugins/visual.so"));
    copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN_ABI2), QStringLiteral("app/plugins/abi2.so"));
    copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN_WITHOUT_RENDER),
         QStringLiteral("app/plugins/without-render.so"));
    copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN), QStringLiteral("outside/visual.so"));
    copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN), QStringLiteral("app-other/visual.so"));
    writeFileBytes(path("app/plugins/x.so"), "not a library, only named like one\n");
    ASSERT_TRUE(QFile::link(path("outside/visual.so"), path("app/plugins/escape.so")));
  }

  QString path(const char* relative) const { return folder.filePath(QString::fromLatin1(relative)); }

  void copy(const QString& from, const QString& to) {
    ASSERT_TRUE(QFile::copy(from, folder.filePath(to))) << from.toStdString();
  }

  // Pixels of the plug-in's colour; the first two of the top row carry what it was given.
  static int pluginPixels(const QImage& frame) {
    return frame.width() * frame.height() - pixelsNot(frame, kPluginColour);
  }

  QString root;
};

TEST_F(VisualPluginTest, APluginDrawsItsFrameFromTheChannelItWasGiven) {
  const AudioHandle tone = play(1000.0, 0.5);
  for (const QString& named : {path("app/plugins/visual.so"), QStringLiteral("plugins/visual.so")}) {
    SCOPED_TRACE(named.toStdString());
    const VisualHandle visual = started(named, 64, 32, root);
    ASSERT_NE(visual, 0u);
    ASSERT_TRUE(library.setChannel(visual, tone));
    QImage frame;
    ASSERT_TRUE(library.render(visual, 0, frame));
    ASSERT_EQ(frame.size(), QSize(64, 32));
    EXPECT_EQ(pluginPixels(frame), 64 * 32 - 2);
    const auto* top = reinterpret_cast<const uint32_t*>(frame.constScanLine(0));
    // 1 kHz at 44.1 kHz is bin 1000 * 4096 / 44100 = 92.9 of the spectrum.
    EXPECT_EQ(top[0], 0xFF000000u | 93u) << "the spectrum reached the plug-in";
    EXPECT_EQ(top[1], 0xFF000000u | (4096u << 8) | 1u) << "4096 mono frames reached it";
    // Freed, it draws no more; the library unloads and loads again.
    ASSERT_TRUE(library.free(visual));
    EXPECT_FALSE(library.render(visual, 0, frame));
  }
}

TEST_F(VisualPluginTest, APluginFillsEachNewSizeItIsGiven) {
  const VisualHandle visual = started(path("app/plugins/visual.so"), 64, 32, root);
  QImage frame;
  for (const QSize& size : {QSize(96, 48), QSize(40, 20), QSize(300, 2)}) {
    SCOPED_TRACE(size.width());
    ASSERT_TRUE(library.resize(visual, size.width(), size.height()));
    ASSERT_TRUE(library.render(visual, 0, frame));
    ASSERT_EQ(frame.size(), size);
    // The plug-in fills the size it was told of: a resize it missed leaves black.
    EXPECT_EQ(pluginPixels(frame), size.width() * size.height() - 2);
  }
}

TEST_F(VisualPluginTest, FilesThatAreNoPluginOfThisInterfaceAreRefused) {
  struct Case {
    const char* file;
    const char* logged;
  };
  const Case cases[] = {
      {"app/plugins/x.so", "is not a loadable library"},
      {"app/plugins/without-render.so", "lacks the entry points qorvane_visual_render"},
      {"app/plugins/abi2.so", "is made for version 2 of the plug-in interface, not 1"},
      {"app/plugins/missing.so", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Log::memory().clear();
    EXPECT_EQ(library.create(path(c.file), 64, 32, root), 0u);
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QStringLiteral("Visuals: cannot create"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.toStdString();
  }
}

TEST_F(VisualPluginTest, PathsLeavingThePluginFolderAreRefused) {
  const QString outsideFile = path("outside/visual.so");
  struct Case {
    const char* what;
    QString named;
  };
  const Case cases[] = {
      {"a folder beside it", outsideFile},
      {"up and out with ..", root + QStringLiteral("/plugins/../../outside/visual.so")},
      {"relative, up and out", QStringLiteral("../outside/visual.so")},
      {"a link inside pointing out", path("app/plugins/escape.so")},
      {"a folder whose name starts like it", path("app-other/visual.so")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::memory().clear();
    EXPECT_EQ(library.create(c.named, 64, 32, root), 0u);
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QStringLiteral("lies outside the plug-in folder"))) << log.toStdString();
  }
  // The same file loads from a folder that holds it: only where it lies was refused.
  EXPECT_NE(library.create(outsideFile, 64, 32, folder.path()), 0u);
  // Without a folder to hold them, no plug-in loads.
  Log::memory().clear();
  EXPECT_EQ(library.create(outsideFile, 64, 32, QString()), 0u);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("the plug-in folder \"\" does not exist")));
}

}  // namespace
