#include "library/KnownPaths.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TSongPtr songAt(const QString& path) {
  return std::make_shared<TSong>("t", "a", "b", path, "", "", "", "Rock", 0, 0);
}

// Files are found folder by folder, as the walk finds them; each is known
// only by its exact folder and name, and what is not found is what remains.
TEST(KnownPaths, FoundFilesAreTakenExactlyAndTheRestRemains) {
  const QStringList library = {
      "/m/A/x.mp3",    "/m/A b/x.mp3", "/m/A/y.mp3", "/m/B/x.mp3",
      "/m/top.mp3",    "/m/Ω/é ü.mp3", "/m/A/x.mp3",  // held twice
      "/m/C/gone.mp3", "/m/A/Y.mp3",
  };
  std::vector<TSongPtr> songs;
  for (const QString& path : library) songs.push_back(songAt(path));
  KnownPaths known(songs);

  struct Step {
    const char* folder;
    const char* name;
    bool known;
  };
  const Step steps[] = {
      {"/m/A/", "x.mp3", true},    {"/m/A/", "y.mp3", true},
      {"/m/A/", "new.mp3", false}, {"/m/A/", "X.mp3", false},  // letter case differs: a new file
      {"/m/A b/", "x.mp3", true},  {"/m/B/", "x.mp3", true},
      {"/m/B/", "x.mp3", false},  // found once only
      {"/m/D/", "x.mp3", false},  // a folder the library does not know
      {"/m/", "top.mp3", true},    {"/m/Ω/", "é ü.mp3", true},
      {"/m/A/", "Y.mp3", true},   // its folder asked again after others
      {"/m/", "A/x.mp3", false},  // the same path split otherwise is no file of /m/
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.folder) + step.name);
    EXPECT_EQ(known.Take(QString::fromUtf8(step.folder), QString::fromUtf8(step.name)), step.known);
  }
  const QStringList remaining = known.Remaining();
  EXPECT_EQ(QSet<QString>(remaining.begin(), remaining.end()), QSet<QString>{"/m/C/gone.mp3"});
  EXPECT_EQ(remaining.size(), 1);
}

TEST(KnownPaths, AnEmptyLibraryKnowsNothing) {
  KnownPaths known({});
  EXPECT_FALSE(known.Take("/m/A/", "x.mp3"));
  EXPECT_TRUE(known.Remaining().isEmpty());
}

}  // namespace
