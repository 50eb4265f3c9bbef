// Guest picks through the real window: chosen in the library browser and the song list as a tap
// chooses them, admitted by the queue, saved at exit, and restored and played at the next start.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "controls/TQuivLibraryControl.h"
#include "controls/TQuivSongControl.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "library/ImportState.h"
#include "mainwindow/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/SongStart.h"
#include "playback/TMyQueue.h"
#include "tests/app/LibraryWindowFixture.h"
#include "tests/support/AudioFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

using SongAdmissionWindow = LibraryWindowFixture;

TEST_F(SongAdmissionWindow, TwoGuestPicksAreSavedAtExitRestoredInOrderAndTheFirstPlays) {
  writeLibrary({QStringLiteral("Alive"), QStringLiteral("Bright")});
  // Picked against the album's order, so the queue's order is the guest's.
  const QStringList picked{paths.at(1), paths.at(0)};
  const QString queueFile = settings.data.file("queue.qvp");
  {
    TMainForm form;
    startUp(form);
    for (const QString& path : picked) pickThroughTheLists(form, path);
    EXPECT_EQ(queuedPaths(form), picked);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.queue()->Songs().size() == 2; }, kWaitMs))
        << "both picks are scanned and admitted";
    form.CleanUp();
  }
  const QByteArray saved = readFileBytes(queueFile);
  ASSERT_LT(saved.indexOf(picked.at(0).toUtf8()), saved.indexOf(picked.at(1).toUtf8())) << saved.constData();
  ASSERT_GE(saved.indexOf(picked.at(0).toUtf8()), 0) << saved.constData();

  DeleteFactory();
  ApplicationClosing = false;
  {
    TMainForm form;
    startUp(form);
    EXPECT_EQ(queuedPaths(form), picked) << "restored by the tick that ends the import, in order";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          form.secondTimerTimer();
          const TSongPtr current = form.Player().Start().CurrentSong();
          return current && current->GetFileName() == picked.at(0);
        },
        kWaitMs))
        << "the first restored pick plays";
    EXPECT_EQ(queuedPaths(form), QStringList{picked.at(1)});
    form.CleanUp();
  }
}

}  // namespace
