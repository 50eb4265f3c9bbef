/*
 * Checks, from tables of cases, how playlist file bytes become text lines, how a line becomes the
 * path of a song, and how both ways back work. PathOf and LineFor take the root folders and root
 * names as two lists matched by position. Read drops empty lines, while ReadWithEmptyLines keeps
 * them as fields. The tests share no changing state, so their order does not matter.
 */
#include "library/PlaylistLines.h"

#include <gtest/gtest.h>

namespace {

// A name belongs to the folder at the same index. "/data/Mus" is also the start of "/data/Music",
// so a root matched as a bare prefix would claim the other root's songs.
const QStringList kRootPaths = {QStringLiteral("/data/Mus"), QStringLiteral("/data/Music")};
const QStringList kRootNames = {QStringLiteral("Mus"), QStringLiteral("Music")};

// What a line names, for every line form a file may hold.
TEST(PlaylistLines, LinesNameThePathsTheyShould) {
  const QString longPart = QStringLiteral("a/").repeated(749) + QStringLiteral("x.mp3");  // 1,503 characters
  struct Case {
    const char* name;
    QString line;
    QString path;
  };
  // An empty path means the line names no file. "Nope;;x.mp3" has no folder to stand below, but
  // "Pop;;/elsewhere/x.mp3" still gives a path, as the part after the separator is absolute.
  const QList<Case> cases = {
      {"root and relative part", "Music;;Zefra/Gold/01 Night Drive.mp3",
       "/data/Music/Zefra/Gold/01 Night Drive.mp3"},
      {"the shorter root name", "Mus;;x.mp3", "/data/Mus/x.mp3"},
      {"backslashes of the Windows program", "Music;;Zefra\\Gold\\x.mp3", "/data/Music/Zefra/Gold/x.mp3"},
      {"unknown root", "Nope;;x.mp3", ""},
      {"root names are exact", "music;;x.mp3", ""},
      {"unknown root before an absolute path", "Pop;;/elsewhere/x.mp3", "/elsewhere/x.mp3"},
      {"absolute path alone", "/elsewhere/x.mp3", "/elsewhere/x.mp3"},
      {"an artist line of the saved queue", "Zefra", ""},
      {"a time line of the saved queue", "03:31", ""},
      {"split at the first separator", "Music;;a;;b.mp3", "/data/Music/a;;b.mp3"},
      {"a long relative part is not cut", "Music;;" + longPart, "/data/Music/" + longPart},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaylistLines::PathOf(c.line, kRootPaths, kRootNames), c.path);
  }
}

// Writing cuts the root by folder plus "/", so the written line names the same file again.
TEST(PlaylistLines, WrittenLinesNameTheirSongAgain) {
  struct Case {
    QString path;
    QString category;
    QString line;
  };
  // "/data/Musical/x.mp3" starts with "/data/Music" but not with "/data/Music/", so it lies below
  // neither root and is written whole after its category. PathOf then finds no root "0" and
  // returns the absolute part.
  const QList<Case> cases = {
      {"/data/Music/Zefra/Gold/01 Night Drive.mp3", "Music", "Music;;Zefra/Gold/01 Night Drive.mp3"},
      {"/data/Mus/x.mp3", "Mus", "Mus;;x.mp3"},
      {"/data/Music/x.mp3", "Music", "Music;;x.mp3"},
      {"/data/Musical/x.mp3", "0", "0;;/data/Musical/x.mp3"},
      {"/data/Music/" + QStringLiteral("b/").repeated(800) + "y.mp3", "Music",
       "Music;;" + QStringLiteral("b/").repeated(800) + "y.mp3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.left(40).toStdString());
    const QString line = PlaylistLines::LineFor(c.path, c.category, kRootPaths, kRootNames);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(PlaylistLines::PathOf(line, kRootPaths, kRootNames), c.path);
  }
}

TEST(PlaylistLines, EveryEncodingAndLineEndReadsAlike) {
  const QStringList expected = {QStringLiteral("Music;;Café Noël/1.mp3"), QStringLiteral("/x/Noël.mp3")};
  const QByteArray utf8 = QStringLiteral("Music;;Café Noël/1.mp3").toUtf8();
  const QByteArray cp1252 = "Music;;Caf\xE9 No\xEBl/1.mp3";
  const QByteArray second = QStringLiteral("/x/Noël.mp3").toUtf8();
  QByteArray utf16("\xFF\xFE", 2);
  const QString text = expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // A Windows-1252 line and a UTF-8 line in one file both read right, even after a UTF-8 mark, so
  // the encoding cannot be settled once for the whole file.
  const QList<Case> cases = {
      {"CR LF", utf8 + "\r\n" + second + "\r\n"},
      {"LF only", utf8 + "\n" + second + "\n"},
      {"CR only, no final end", utf8 + "\r" + second},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + utf8 + "\r\n" + second + "\r\n"},
      {"Windows-1252 beside UTF-8", cp1252 + "\r\n" + second + "\r\n"},
      {"BOM before Windows-1252 bytes", "\xEF\xBB\xBF" + cp1252 + "\n" + second},
      {"empty lines name nothing", "\r\n\r\n" + utf8 + "\n\n\r\r" + second + "\r\n\r\n"},
      {"UTF-16 with BOM", utf16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaylistLines::Read(c.bytes), expected);
  }
  // Write ends each line with CR LF, the last too, and puts no byte-order mark first.
  EXPECT_EQ(PlaylistLines::Write(expected), utf8 + "\r\n" + second + "\r\n");
}

// The saved queue's reading: empty fields keep their places, up to four in a row.
TEST(PlaylistLines, EmptyLinesKeptWhereTheyHoldAPlace) {
  const QString e;
  struct Case {
    const char* name;
    QByteArray bytes;
    QStringList lines;
  };
  // CR LF is one end, but LF followed by CR is two, which leaves an empty line between. A final
  // end closes its line and opens no further one. Of 1,000 LFs after "/a.mp3" the first ends that
  // line and the other 999 make empty lines, cut to four.
  const QList<Case> cases = {
      {"empty fields, CR LF", "/a.mp3\r\n\r\nTitle\r\n03:00\r\n\r\n", {"/a.mp3", e, "Title", "03:00", e}},
      {"LF and CR ends, no final end", "/a.mp3\n\rTitle", {"/a.mp3", e, "Title"}},
      {"a line of only a byte-order mark is empty", "/a.mp3\r\n\xEF\xBB\xBF\r\nx\r\n", {"/a.mp3", e, "x"}},
      {"at most four empty lines in a row",
       "/a.mp3" + QByteArray(1000, '\n') + "/b.mp3\n",
       {"/a.mp3", e, e, e, e, "/b.mp3"}},
      {"nothing but line ends", QByteArray(1 << 20, '\n'), {e, e, e, e}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaylistLines::ReadWithEmptyLines(c.bytes), c.lines);
  }
}

}  // namespace
