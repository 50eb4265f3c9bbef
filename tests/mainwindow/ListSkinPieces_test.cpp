// The list pieces of a generated skin handed to a library list, a song list and
// a queue, through the image reader of the skin archives.
#include "mainwindow/skin/ListSkinPieces.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "mainwindow/skin/SkinArchives.h"
#include "platform/log/Log.h"
#include "tests/mainwindow/CustomGraphicsFlag.h"
#include "tests/support/ListPieceTable.h"
#include "tests/support/SkinFixtures.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ListSkinPiecesTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::memory().clear(); }

  // Opens a skin of the given members and hands its pieces to the three lists.
  void handOut(const std::vector<SkinMember>& skin) {
    const QString path = folder_.filePath(QStringLiteral("Pieces.zip"));
    ASSERT_TRUE(writeZip(path, skin));
    const CustomGraphicsFlag customOff(false);
    SkinArchives archives(settings_.data.path(), customOff);
    ASSERT_TRUE(archives.OpenSkin(path));
    ListSkinPieces::HandOut([&](const QString& member) { return archives.LoadImage(member); }, library_,
                            songs_, queue_);
  }
  bool logHas(const QString& text) const { return Log::memory().toText().contains(text); }

  ScopedSettings settings_;
  QTemporaryDir folder_;
  TQuivLibraryControl library_;
  TQuivSongControl songs_;
  TMyQueue queue_;
};

TEST_F(ListSkinPiecesTest, EverySetterOfEveryListGetsItsOwnPieceAndNoOther) {
  handOut(listpieces::members());
  listpieces::expectHandedOut(library_, songs_, queue_);
  // The pieces a list does not get stay empty.
  EXPECT_TRUE(songs_.Picture(TSkinPiece::Header).isNull());
  EXPECT_TRUE(queue_.Picture(TSkinPiece::Header).isNull());
  EXPECT_EQ(ListSkinPieces::Pieces().size(), listpieces::rows().size());
}

// A missing or broken piece leaves only its own picture empty; every other piece still arrives.
TEST_F(ListSkinPiecesTest, AMissingOrBrokenPieceIsNullAndTheRestArrive) {
  struct Case {
    QString member;
    bool present;  // false: left out of the archive; true: random bytes
    QString logLine;
  };
  const Case cases[] = {
      {QStringLiteral("LibraryGraphics/Preview.png"), false,
       QStringLiteral(" LoadImage : Unable to find file")},
      {QStringLiteral("LibraryGraphics/Header.png"), true,
       QStringLiteral(" ERROR : Unable to load image < LibraryGraphics/Header.png > .")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member.toStdString());
    Log::memory().clear();
    std::vector<SkinMember> skin = listpieces::members({c.member});
    if (c.present) {
      QByteArray noise(4096, Qt::Uninitialized);
      for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 7919 + 13) % 251);
      // The PNG signature first, so the decoder reads on into the noise.
      noise.replace(0, 8, QByteArray("\x89PNG\r\n\x1a\n", 8));
      skin.push_back({c.member, noise, {}});
    }
    handOut(skin);
    listpieces::expectHandedOut(library_, songs_, queue_, {c.member});
    EXPECT_TRUE(logHas(c.logLine)) << Log::memory().toText().toStdString();
  }
}

}  // namespace
