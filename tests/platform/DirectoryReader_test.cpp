#include "platform/files/DirectoryReader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace {
QSet<QString> namesFrom(DirectoryReader& reader, int atMost = -1) {
  QSet<QString> names;
  DirectoryReader::Entry entry;
  while (atMost-- != 0 && reader.Next(entry)) {
    const QString name = QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
    if (name != "." && name != "..") names.insert(name);
  }
  return names;
}
}  // namespace

// A lent block may be taken back, or lent to another reader, in the middle
// of a listing: what was read into it and not yet asked for still arrives,
// every name once, and the block's new reader lists its own folder whole.
TEST(DirectoryReader, ABlockTakenBackMidListingLosesNoEntry) {
  QTemporaryDir dir;
  const QString padding(60, QLatin1Char('n'));
  QSet<QString> expected;
  for (int i = 0; i < 400; ++i) {
    const QString name = QStringLiteral("%1 %2.mp3").arg(i).arg(padding);
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    expected.insert(name);
  }
  const QString other = dir.filePath("other");
  ASSERT_TRUE(QDir().mkpath(other + "/inside"));
  expected.insert("other");
  const std::string path = QFile::encodeName(dir.path()).toStdString();
  const std::string otherPath = QFile::encodeName(other).toStdString();

  // Small blocks, so that the listing takes many reads and each is cut.
  constexpr size_t kBlock = 2048;
  for (const int before : {0, 1, 7, 33, 250, 399}) {
    SCOPED_TRACE(before);
    auto block = std::make_unique<char[]>(kBlock);
    DirectoryReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    reader.LendBuffer(block.get(), kBlock);
    QSet<QString> seen = namesFrom(reader, before + 2);  // "." and ".." among them
    reader.LendBuffer(nullptr, 0);
    // The block now serves another listing, and is overwritten by it.
    DirectoryReader second;
    ASSERT_TRUE(second.Open(otherPath.c_str()));
    second.LendBuffer(block.get(), kBlock);
    EXPECT_EQ(namesFrom(second), QSet<QString>{"inside"});
    second.LendBuffer(nullptr, 0);
    const QSet<QString> rest = namesFrom(reader);
    EXPECT_EQ(reader.Error(), 0);
    EXPECT_FALSE(seen.intersects(rest));
    seen.unite(rest);
    EXPECT_EQ(seen.size(), expected.size());
    EXPECT_TRUE(seen == expected);
  }
}
