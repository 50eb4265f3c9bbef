#include "mainwindow/RadioStationsFile.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

using Node = RadioStationsFile::Node;

const QString kData = QStringLiteral("/d/data");
const QString kJazz = QStringLiteral("/d/data/Radiostations/Jazz/jazz.pls");

struct Case {
  const char* name;
  QList<Node> nodes;
  QByteArray expected;
};

class RadioStationsText : public ::testing::TestWithParam<Case> {};

TEST_P(RadioStationsText, WritesOnlyStationsThatReadBack) {
  EXPECT_EQ(RadioStationsFile::Text(GetParam().nodes, kData), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Favourites, RadioStationsText,
                         ::testing::Values(Case{"GroupsWithoutKeptStationsAreLeftOut",
                                                {{0, "Jazz", ""},
                                                 {1, "Jazz FM", kJazz},
                                                 {1, "Far", "/elsewhere/far.pls"},
                                                 {0, "Rock", ""},
                                                 {1, "Rock One", "0"}},
                                                "[Jazz]\r\nJazz FM=" + kJazz.toUtf8() + "\r\n"},
                                           Case{"StationsBeforeTheFirstGroupAreUnknown",
                                                {{1, "Lone", kJazz}},
                                                "[Unknown]\r\nLone=" + kJazz.toUtf8() + "\r\n"},
                                           Case{"APathThatOnlyStartsLikeTheDataFolderIsOutside",
                                                {{0, "G", ""}, {1, "S", "/d/data2/x.pls"}},
                                                ""},
                                           Case{"BreakingCharactersBecomeBlanks",
                                                {{0, "A]B\nC", ""}, {1, "A=B\r\nC", kJazz}},
                                                "[A B C]\r\nA B  C=" + kJazz.toUtf8() + "\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RadioStationsFile, ARenamedStationIsWrittenWithBlanksAndLogged) {
  ScopedDataDir dir;
  Log::memory().clear();
  const QString file = dir.file("RadioStations.ini");
  const QList<Node> nodes{{0, "Jazz", ""}, {1, "A=B", QDir(dir.path()).filePath("a.pls")}};
  ASSERT_TRUE(RadioStationsFile::Write(file, nodes, dir.path()));
  EXPECT_TRUE(readFileBytes(file).startsWith("[Jazz]\r\nA B="));
  EXPECT_TRUE(Log::memory().toText().contains("A=B"));
}

}  // namespace
