#include "library/KnownPaths.h"

#include <gtest/gtest.h>

#include <iterator>

#include "tests/library/SongAtPath.h"

namespace {

// Files are found folder by folder, as the walk finds them; each is known
// only by its exact folder and name, and what is not found is what remains.
// Asked one by one or a folder's files at once, the answers are the same.
struct KnownPathsAsked : ::testing::TestWithParam<bool> {};  // true: a folder's files at once

INSTANTIATE_TEST_SUITE_P(OneByOneAndByFolder, KnownPathsAsked, ::testing::Bool());

TEST_P(KnownPathsAsked, FoundFilesAreTakenExactlyAndTheRestRemains) {
  const QStringList library = {
      "/m/A/x.mp3",    "/m/A b/x.mp3", "/m/A/y.mp3", "/m/B/x.mp3",
      "/m/top.mp3",    "/m/Ω/é ü.mp3", "/m/A/x.mp3",  // held twice
      "/m/C/gone.mp3", "/m/A/Y.mp3",
      "/n/A/x.mp3",  // a folder of the same name elsewhere
  };
  std::vector<TSongPtr> songs;
  for (const QString& path : library) songs.push_back(SongAtPath(path));
  KnownPaths known(songs);

  struct Step {
    const char* folder;
    const char* name;
    bool known;
  };
  const Step steps[] = {
      {"/m/A/", "x.mp3", true},    {"/m/A/", "y.mp3", true},   {"/m/A/", "new.mp3", false},
      {"/m/A/", "X.mp3", false},  // letter case differs: a new file
      {"/m/A b/", "x.mp3", true},  {"/m/B/", "x.mp3", true},   {"/m/B/", "x.mp3", false},  // found once only
      {"/m/D/", "x.mp3", false},  // a folder the library does not know
      {"/m/", "top.mp3", true},    {"/m/Ω/", "é ü.mp3", true}, {"/m/Ω/", "e ü.mp3", false},
      {"/m/Ω/", "é u.mp3", false}, {"/m/A/", "Y.mp3", true},  // its folder asked again after others
      {"/m/", "A/x.mp3", false},  // the same path split otherwise is no file of /m/
      {"/n/A/", "new.mp3", false}, {"/n/A/", "Y.mp3", false},  // only /m/A/ holds it
  };
  const bool byFolder = GetParam();
  for (size_t first = 0; first < std::size(steps);) {
    // The steps of one folder in a row, asked together.
    size_t end = first + 1;
    while (byFolder && end < std::size(steps) && QByteArray(steps[end].folder) == steps[first].folder) ++end;
    const QString folder = QString::fromUtf8(steps[first].folder);
    QStringList names;
    for (size_t i = first; i < end; ++i) names << QString::fromUtf8(steps[i].name);
    std::vector<char> answers;
    if (byFolder) {
      const std::vector<QStringView> views(names.begin(), names.end());
      answers = {'x'};  // whatever it held before is replaced
      known.TakeAll(folder, views, answers);
    } else {
      answers.push_back(known.Take(folder, names[0]) ? 1 : 0);
    }
    ASSERT_EQ(answers.size(), end - first);
    for (size_t i = first; i < end; ++i) {
      SCOPED_TRACE(std::string(steps[i].folder) + steps[i].name);
      EXPECT_EQ(answers[i - first] != 0, steps[i].known);
    }
    first = end;
  }
  // In the library's order.
  EXPECT_EQ(known.Remaining(), (QStringList{"/m/C/gone.mp3", "/n/A/x.mp3"}));
}

// Read by several threads, each a share of the songs: a folder whose files
// fall into several shares, and a file held in two shares, are found as by
// one; so are the files of many folders, of one name in different places,
// whatever order the library gives them in.
TEST(KnownPaths, NamesReadInSharesAreFoundAsWhenReadByOne) {
  constexpr int kSongs = 4000;
  std::vector<TSongPtr> songs;
  for (int i = 0; i < kSongs; ++i) songs.push_back(SongAtPath(QString("/m/F%1/%2.mp3").arg(i % 7).arg(i)));
  for (int i = 0; i < kSongs; ++i)
    songs.push_back(SongAtPath(QString("/m/%1/Live/%2.mp3").arg(i % 211).arg(i % 5)));
  songs.push_back(SongAtPath("/m/F0/0.mp3"));  // the first song again, in the last share
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    KnownPaths known(songs, threads);
    for (int i = 0; i < kSongs; i += 2) {
      ASSERT_TRUE(known.Take(QString("/m/F%1/").arg(i % 7), QString("%1.mp3").arg(i))) << i;
    }
    EXPECT_FALSE(known.Take("/m/F0/", u"0.mp3"));  // both copies were taken at once
    EXPECT_FALSE(known.Take("/m/F1/", u"new.mp3"));
    // Every "Live" folder but the last holds 0.mp3 to 4.mp3 (many of them twice).
    for (int folder = 0; folder < 210; ++folder) {
      const QString live = QString("/m/%1/Live/").arg(folder);
      for (int name = 0; name < 5; ++name)
        ASSERT_TRUE(known.Take(live, QString("%1.mp3").arg(name))) << live.toStdString();
      EXPECT_FALSE(known.Take(live, u"5.mp3"));
    }
    const QStringList remaining = known.Remaining();
    int lastLive = 0;
    for (int i = 0; i < kSongs; ++i) lastLive += i % 211 == 210 ? 1 : 0;
    EXPECT_EQ(remaining.size(), kSongs / 2 + lastLive);
    EXPECT_TRUE(remaining.contains("/m/210/Live/0.mp3"));
    EXPECT_TRUE(remaining.contains("/m/F1/1.mp3"));
    EXPECT_FALSE(remaining.contains("/m/F0/0.mp3"));
  }
}

TEST(KnownPaths, AnEmptyLibraryKnowsNothing) {
  KnownPaths known({});
  EXPECT_FALSE(known.Take("/m/A/", u"x.mp3"));
  std::vector<char> answers;
  const QStringView names[] = {u"x.mp3", u"y.mp3"};
  known.TakeAll("/m/A/", names, answers);
  EXPECT_EQ(answers, (std::vector<char>{0, 0}));
  EXPECT_TRUE(known.Remaining().isEmpty());
}

}  // namespace
