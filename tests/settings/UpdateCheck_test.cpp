// The update check against a local update site: the start-up check opens the
// updates window only for a newer version and never waits; "Get updates"
// always shows it; every failure counts as no update. The download link
// opens only web addresses.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/ProcessValues.h"
#include "network/TUpdatesForm.h"
#include "network/UpdateCheck.h"
#include "network/VersionValue.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TinyHttpServer.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

// Both arguments go into the markup unescaped, so a "<" or "&" in them would change the document's
// structure.
QByteArray versionXml(const QByteArray& version, const QByteArray& revisions = "one\ntwo\nthree") {
  return "<?xml version=\"1.0\"?>\n<quiv><update><version>" + version + "</version><revisions>" + revisions +
         "</revisions></update></quiv>\n";
}

// Searches the whole memory log, so a test that repeats checks has to clear the log before each
// one or it would match an earlier line.
bool updateLogged(const QString& text) { return Log::memory().toText().contains(text); }

// Gives each test its own local site, settings and updates window, with the running version fixed
// at 5.2.0.4. The form keeps a pointer to the window, so TearDown detaches the window and destroys
// the form before the other members go.
class UpdateCheckRig : public ::testing::Test {
 protected:
  void SetUp() override {
    FirstRun = false;
    ProgramVersion = QStringLiteral("5.2.0.4");
    // The address is in place before the form is built. The site-down case keeps to the same order
    // by building a new form after changing it.
    site.Set(server.url("").toUtf8().constData());
    form = std::make_unique<TSettingsForm>();
    // Short limits let a check against a silent server end well within the 10 seconds that
    // startUpCheck waits.
    form->Updates().SetTimeouts(300, 500);
    form->SetUpdatesWindow(&window);
    Log::memory().clear();
  }
  void TearDown() override {
    form->SetUpdatesWindow(nullptr);
    form.reset();
  }

  // Starts the check, then keeps the event loop turning in 5 ms steps until it ends or 10 seconds
  // pass. The ASSERT leaves only this helper, not the test that called it.
  void startUpCheck() {
    form->checkForUpdates();
    QElapsedTimer wall;
    wall.start();
    while (form->Updates().IsRunning() && wall.elapsed() < 10000) QTest::qWait(5);
    ASSERT_FALSE(form->Updates().IsRunning());
  }

  // "Get updates"; the window's texts as it showed, then it is closed.
  QStringList pressGetUpdates() {
    // Stays empty if the window never shows, so the caller's comparison fails instead of passing
    // on old texts.
    QStringList shown;
    QTimer watch;
    // These ticks can only arrive while updatesButtonClick is processing events. The first one
    // that finds the window open copies its texts and then closes it, which lets the click come to
    // an end.
    QObject::connect(&watch, &QTimer::timeout, &window, [&] {
      if (!window.isVisible()) return;
      shown = {window.AvailableText(), window.Revisions()};
      window.reject();
    });
    watch.start(5);
    form->updatesButtonClick();
    return shown;
  }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  TinyHttpServer server;
  ScopedEnvironmentValue site{"QORVANE_UPDATE_SITE"};
  TUpdatesForm window;
  std::unique_ptr<TSettingsForm> form;
};

}  // namespace

TEST(UpdateVersionValue, ReadsOneDigitAPart) {
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"5.2.0.4", 5204}, {"5.2.0.5", 5205}, {"4.9.9.9", 4999}, {"0.0.0.0", 0},
               {"5.10.0.1", std::nullopt}, {"5.2.0", std::nullopt}, {"", std::nullopt}, {"a.b.c.d", std::nullopt}};
  for (const auto& row : cases) EXPECT_EQ(UpdateVersionValue(QString::fromLatin1(row.text)), row.value) << row.text;
}

TEST_F(UpdateCheckRig, ANewerVersionOpensTheWindowAtStartAndOnTheButton) {
  server.add("/download/version.xml", TinyHttpServer::page(versionXml("5.2.0.5"), "text/xml"));
  startUpCheck();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.AvailableText(), QStringLiteral("Updates available!: <5.2.0.5>"));
  EXPECT_EQ(window.findChild<QPlainTextEdit*>(QStringLiteral("RevisionsEdit"))->document()->blockCount(), 3);
  EXPECT_EQ(window.Revisions(), QStringLiteral("one\ntwo\nthree"));
  EXPECT_TRUE(updateLogged(QStringLiteral("Update = 5.2.0.5, Version = 5.2.0.4")));
  EXPECT_TRUE(updateLogged(QStringLiteral("UpdateValue = 5205, VersionValue = 5204")));
  // The start-up check left the window open. It has to be closed here, or the watcher in
  // pressGetUpdates would take it for the one the button shows.
  window.reject();

  EXPECT_EQ(pressGetUpdates(), (QStringList{"Updates available!: <5.2.0.5>", "one\ntwo\nthree"}));
}

TEST_F(UpdateCheckRig, NoNewerVersionShowsNothingAtStartAndTheOwnVersionOnTheButton) {
  const struct {
    QByteArray online;
    bool caught;
  } cases[] = {{"5.2.0.4", false}, {"4.9.9.9", false}, {"5.10.0.1", true}};
  for (const auto& row : cases) {
    // Each round puts its document at the same path, so the check in that round must meet the new
    // one.
    server.add("/download/version.xml", TinyHttpServer::page(versionXml(row.online), "text/xml"));
    Log::memory().clear();
    startUpCheck();
    EXPECT_FALSE(window.isVisible()) << row.online.constData();
    EXPECT_EQ(updateLogged(QStringLiteral("isUpdatesAvailable: Caught exception ")), row.caught) << row.online.constData();
    EXPECT_EQ(pressGetUpdates(),
              (QStringList{"No updates available - your version is <5.2.0.4>", "one\ntwo\nthree"}));
  }
}

TEST_F(UpdateCheckRig, AFailedCheckCountsAsNoUpdateAndKeepsThePreviousNotes) {
  // A successful check comes first so that there are notes to keep; each failure below must still
  // show "old notes".
  server.add("/download/version.xml", TinyHttpServer::page(versionXml("5.2.0.4", "old notes"), "text/xml"));
  startUpCheck();
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  const struct {
    const char* name;
    TinyHttpServer::Resource document;
    const char* logLine;
  } cases[] = {
      {"never answering", silent, "isUpdatesAvailable: Caught exception No answer within"},
      {"no revisions",
       TinyHttpServer::page("<a><b><version>9.9.9.9</version></b></a>", "text/xml"),
       "isUpdatesAvailable: Caught exception version.xml holds no revisions"},
      {"not XML", TinyHttpServer::page("<<<", "text/xml"), "isUpdatesAvailable: Caught exception version.xml:"},
      {"404", TinyHttpServer::page("", "text/html", "404 Not Found"), "isUpdatesAvailable: Caught exception"},
  };
  for (const auto& row : cases) {
    server.add("/download/version.xml", row.document);
    Log::memory().clear();
    startUpCheck();
    EXPECT_FALSE(window.isVisible()) << row.name;
    EXPECT_TRUE(updateLogged(QString::fromLatin1(row.logLine))) << row.name;
    EXPECT_EQ(pressGetUpdates(),
              (QStringList{"No updates available - your version is <5.2.0.4>", "old notes"}))
        << row.name;
  }

  // The site is down: the connection test says so, and the check goes on to fail the same way.
  form.reset();
  site.Set(TinyHttpServer::closedPortUrl("").toUtf8().constData());
  // A new form has none of SetUp's settings, so the timeouts and the window are set again. It also
  // starts without notes: the last check expects an empty text although the same window showed
  // "old notes" before.
  form = std::make_unique<TSettingsForm>();
  form->Updates().SetTimeouts(300, 500);
  form->SetUpdatesWindow(&window);
  Log::memory().clear();
  startUpCheck();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(updateLogged(QStringLiteral("Unable to get updates - no connection")));
  EXPECT_TRUE(updateLogged(QStringLiteral("isUpdatesAvailable: Caught exception ")));
  EXPECT_EQ(pressGetUpdates(), (QStringList{"No updates available - your version is <5.2.0.4>", ""}));
}

TEST_F(UpdateCheckRig, TheStartUpCheckReturnsAtOnce) {
  TinyHttpServer::Resource silent;
  silent.neverAnswer = true;
  server.add("/download/version.xml", silent);
  QElapsedTimer wall;
  wall.start();
  form->checkForUpdates();
  // 100 ms is below both limits given to SetTimeouts, so a call that waited for the silent server
  // would not pass.
  EXPECT_LT(wall.elapsed(), 100);
  EXPECT_TRUE(form->Updates().IsRunning());
  // Runs the check to its end, so that none is still under way when TearDown destroys the form.
  startUpCheck();
}

TEST_F(UpdateCheckRig, TheDownloadLinkOpensOnlyWebAddresses) {
  UrlOpenRecorder browser;
  const struct {
    QByteArray link;
    bool opened;
  } cases[] = {{"https://example.org/dl\r\n", true},
               {"file:///bin/sh", false},
               {"sh -c reboot", false},
               {"", false}};
  // Running total of expected launches. A refused link must leave the recorder's count where it
  // was, which stays 1 after the first row.
  int opened = 0;
  for (const auto& row : cases) {
    server.add("/download/download.url", TinyHttpServer::page(row.link));
    window.UpdateLink1Click();
    // The download is stored byte for byte whether or not it is opened, including the line end and
    // the empty document.
    EXPECT_EQ(readFileBytes(settings.data.file(QStringLiteral("download.url"))), row.link);
    if (row.opened) ++opened;
    ASSERT_EQ(browser.Urls().size(), opened) << row.link.constData();
  }
  // The served link ended in a line break; the opened address must not contain it.
  EXPECT_EQ(browser.Urls().value(0), QUrl(QStringLiteral("https://example.org/dl")));
  // One line for each of the three refused rows, the empty link included.
  EXPECT_EQ(Log::memory().toText().count(QStringLiteral("LaunchURL: not a web address, nothing opened")), 3);
}
