/*
 * Checks that OpenWebPage passes on only http and https addresses with a host, and logs a refusal
 * for the rest.
 */
#include "platform/desktop/OpenWebPage.h"

#include <gtest/gtest.h>

#include <QUrl>

#include "platform/log/Log.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

TEST(OpenWebPage, OnlyWebAddressesReachTheBrowserAndARefusalIsLogged) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://dir.xiph.org/", true},
      {"HTTP://example.org/stations?genre=jazz", true},
      {"file:///etc/passwd", false},
      {"ftp://example.org/list.pls", false},
      {"mailto:dj@example.org", false},
      {"https:///no-host", false},
      {"", false},
  };
  UrlOpenRecorder browser;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    Log::memory().clear();
    const QUrl url(QString::fromLatin1(c.url));
    // The recorder keeps the addresses of earlier rows, so each row counts from here: one more if
    // opened, none if refused.
    const qsizetype openedBefore = browser.Urls().size();
    EXPECT_EQ(OpenWebPage(url), c.opens);
    ASSERT_EQ(browser.Urls().size() - openedBefore, c.opens ? 1 : 0);
    if (c.opens) {
      EXPECT_EQ(browser.Urls().last(), url);
    }
    // Checked both ways: an address that opens must not log a refusal.
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("refused")), !c.opens);
  }
  Log::memory().clear();
}

}  // namespace
