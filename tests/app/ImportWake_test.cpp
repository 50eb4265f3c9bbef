// The running window notices the end of the start-up import (and a missing
// library) at once, not at the tick's next second: the tick is woken from the
// import's own thread. The timer's period is set to an hour here, so only the
// wake can make the player ready within the test.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/TPropertyStorage.h"
#include "library/ImportState.h"
#include "library/MainLibrary.h"
#include "mainwindow/TMainForm.h"
#include "platform/log/Log.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/TestEnvironment.h"

namespace {

constexpr int kWakeWaitMs = 10000;
constexpr int kHourMs = 3600 * 1000;

class ImportWake : public MainWindowFixture {
 protected:
  // One root over an empty folder; with a library line the import has a song to file.
  void prepare(bool withLibrary) {
    writeMusicRoots({{QStringLiteral("Music"), music.path()}});
    if (!withLibrary) return;
    const QString song = music.filePath("Zefra/b.mp3");
    writeFileBytes(settings.data.file("Library.db"),
                   ("Alive}|{Zefra}|{Gold}|{" + song + "}|{Dance}|{2004}|{1}|{0}|{180}|{-1\r\n").toUtf8());
  }
  // Positions of the texts in the log, in the order asked; -1 for a missing one.
  static QList<qsizetype> logPositions(const QStringList& texts) {
    const QString log = Log::memory().toText();
    QList<qsizetype> positions;
    for (const QString& text : texts) positions << log.indexOf(text);
    return positions;
  }

  QTemporaryDir music;
};

struct WakeCase {
  const char* name;
  bool withLibrary;
  // Log lines that must appear in this order on the way to state 2.
  QStringList order;
};

void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.name; }

class ImportWakeCases : public ImportWake, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(ImportWakeCases, TheEndOfTheImportOrOfTheFirstScanMakesThePlayerReadyWithoutWaitingForTheTimer) {
  const WakeCase& c = GetParam();
  prepare(c.withLibrary);
  TMainForm form;
  form.FormShow();
  ASSERT_TRUE(form.secondTimer()->isActive());
  form.secondTimer()->setInterval(kHourMs);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form.Library().State().Value() == ImportState::kApplicationReady; }, kWakeWaitMs));
  const QList<qsizetype> positions = logPositions(c.order);
  for (qsizetype i = 0; i < positions.size(); ++i) {
    EXPECT_GE(positions.at(i), 0) << "missing: " << c.order.at(i).toStdString();
    if (i > 0) {
      EXPECT_GT(positions.at(i), positions.at(i - 1)) << "out of order: " << c.order.at(i).toStdString();
    }
  }
  EXPECT_TRUE(form.secondTimer()->isActive()) << "the woken tick leaves the timer running";
  form.CleanUp();
}

INSTANTIATE_TEST_SUITE_P(
    StartUp, ImportWakeCases,
    ::testing::Values(
        WakeCase{"LibraryFile",
                 true,
                 {"ImportLibrary: Done", "ImportState changed from <Importing> to <Import Done>",
                  "checkImportState: Import state 1", "checkImportState: Libraries shown",
                  "ImportState changed from <Import Done> to <Application Ready>"}},
        WakeCase{"NoLibraryFile",
                 false,
                 {"ImportState changed from <Importing> to <Refresh All>",
                  "checkImportState: Import state 3 - No library... refresh all",
                  "ImportState changed from <Refresh All> to <Importing>",
                  "ImportState changed from <Importing> to <Import Done>", "checkImportState: Import state 1",
                  "ImportState changed from <Import Done> to <Application Ready>"}}),
    [](const ::testing::TestParamInfo<WakeCase>& info) { return std::string(info.param.name); });

TEST_F(ImportWake, AStoppedTimerIsNotWokenTheNextTickFinishesStartUp) {
  prepare(true);
  TMainForm form;
  form.FormShow();
  // Held off, as while the library is being emptied: the import's end must not tick.
  form.DisableSecondTimer();
  // The import's thread queued its wake before it ended, so the wake has
  // been handled once the window has forgotten the thread.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Library().ImportThread() == nullptr; }, kWakeWaitMs));
  EXPECT_EQ(form.Library().State().Value(), ImportState::kImportDone);

  form.EnableSecondTimer();
  form.secondTimerTimer();
  EXPECT_EQ(form.Library().State().Value(), ImportState::kApplicationReady);
  form.CleanUp();
}

}  // namespace
