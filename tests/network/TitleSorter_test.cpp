// The order of a remote library search's rows: titles in the user's locale,
// case-sensitive, an empty title first, and a failing comparison that is
// logged and counts as equal.

#include "network/remote/TitleSorter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/Log.h"

namespace {

TSongPtr titled(const QString& title) {
  return std::make_shared<TSong>(title, QStringLiteral("Artist"), QStringLiteral("Album"),
                                 QStringLiteral("/m/") + title + QStringLiteral(".mp3"), QString(), QString(),
                                 QString(), QStringLiteral("Music"), 100, 0);
}

int sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

TEST(TitleSorter, ComparesTitlesWithTheEmptyOneFirst) {
  const struct {
    QString a;
    QString b;
    int order;
  } cases[] = {
      {"", "Anthem", -1},       {"Anthem", "", 1},       {"", "", 0},
      {"Anthem", "Ballad", -1}, {"Ballad", "Anthem", 1}, {"Same", "Same", 0},
  };
  const TitleSorter sorter;
  for (const auto& c : cases) {
    SCOPED_TRACE((c.a + QStringLiteral(" / ") + c.b).toStdString());
    EXPECT_EQ(sign(sorter.Compare(titled(c.a), titled(c.b))), c.order);
  }
  // Case-sensitive: two spellings are never equal, and the order holds both ways round.
  const int mixed = sign(sorter.Compare(titled("ballad"), titled("Ballad")));
  EXPECT_NE(mixed, 0);
  EXPECT_EQ(sign(sorter.Compare(titled("Ballad"), titled("ballad"))), -mixed);
}

TEST(TitleSorter, SortsAListAndAFailureComparesEqual) {
  QList<TSongPtr> songs = {titled("Zephyr"), titled(""), titled("Mango"), titled("Anthem")};
  std::sort(songs.begin(), songs.end(), TitleSorter());
  QStringList titles;
  for (const TSongPtr& song : songs) titles << song->GetTitle();
  EXPECT_EQ(titles, (QStringList{"", "Anthem", "Mango", "Zephyr"}));

  Log::memory().clear();
  EXPECT_EQ(TitleSorter().Compare(nullptr, titled("Anthem")), 0);
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("ERROR in TitleSorter: ")));
}
