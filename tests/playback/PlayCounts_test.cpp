// The play-count list under many plays: always ordered by count, every count right, every path
// found by the index, and paths that differ only in case kept apart.

#include "playback/PlayCounts.h"

#include <gtest/gtest.h>

#include <QHash>
#include <random>

namespace {

// A failed ASSERT here returns from this helper alone, so the calling test carries on with its
// next step.
void expectConsistent(PlayCounts& counts, const TStringListEx<QString>& list,
                      const QHash<QString, int>& expected) {
  // Equal sizes, together with the lookup of each expected path below, rule out duplicate or
  // leftover entries.
  ASSERT_EQ(list.Count(), expected.size());
  // Counts are compared as text, which matches number order only at equal width: "00009" sorts
  // before "00010", but "9" would sort after "10". Equal neighbours are allowed.
  for (int i = 1; i < list.Count(); ++i)
    ASSERT_LE(CompareStr(list.Objects(i - 1), list.Objects(i)), 0) << "order broken at " << i;
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    const int index = counts.IndexOf(it.key());
    ASSERT_GE(index, 0) << it.key().toStdString();
    EXPECT_EQ(list.Strings(index), it.key());
    EXPECT_EQ(list.Objects(index), PlayCounts::Format(it.value())) << it.key().toStdString();
  }
}

TEST(PlayCounts, StaysOrderedAndIndexedUnderRandomPlays) {
  TStringListEx<QString> list;
  // As read from the file: ordered by count.
  for (int count : {1, 1, 2, 5, 5, 5, 9})
    list.AddObject(QStringLiteral("/m/seed%1.mp3").arg(list.Count()), PlayCounts::Format(count));
  QHash<QString, int> expected;
  for (int i = 0; i < list.Count(); ++i) expected.insert(list.Strings(i), list.Objects(i).toInt());
  PlayCounts counts(list);
  // The fixed seed repeats the same plays on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int step = 0; step < 2000; ++step) {
    // The seed paths are never drawn, so their counts must stay as they are while the songs move
    // past them.
    const QString path = QStringLiteral("/m/song%1.mp3").arg(random() % 60);
    // A path not yet in the hash starts from 0, so its first play expects 1.
    EXPECT_EQ(counts.AddPlay(path), PlayCounts::Format(++expected[path]));
    // Runs at steps 0, 97 and so on up to 1940; the plays after that are covered by the check
    // behind the loop.
    if (step % 97 == 0) expectConsistent(counts, list, expected);
  }
  expectConsistent(counts, list, expected);
}

struct CaseSensitivityCase {
  const char* name;
  QString first;
  QString second;
  // Rows in the list after both plays.
  int entries;
};

class PlayCountsPaths : public ::testing::TestWithParam<CaseSensitivityCase> {};

TEST_P(PlayCountsPaths, ComparedExactly) {
  const auto& c = GetParam();
  TStringListEx<QString> list;
  PlayCounts counts(list);
  counts.AddPlay(c.first);
  counts.AddPlay(c.second);
  EXPECT_EQ(list.Count(), c.entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayCountsPaths,
                         ::testing::Values(CaseSensitivityCase{"SamePath", "/m/A.mp3", "/m/A.mp3", 1},
                                           CaseSensitivityCase{"OtherCase", "/m/A.mp3", "/m/a.mp3", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayCounts, UnreadableCountStartsAgainAtOne) {
  TStringListEx<QString> list;
  list.AddObject(QStringLiteral("/m/a.mp3"), QStringLiteral("00004"));
  list.AddObject(QStringLiteral("/m/b.mp3"), QStringLiteral("x0007"));
  PlayCounts counts(list);
  // The unreadable text counts as 0 plays, and this play makes it 1.
  EXPECT_EQ(counts.AddPlay(QStringLiteral("/m/b.mp3")), QStringLiteral("00001"));
  // With "00001" the entry has to move from the end to before "00004".
  EXPECT_EQ(list.Strings(0), QStringLiteral("/m/b.mp3"));
}

}  // namespace
