/*
 * Checks that parsing library lines as UTF-8 bytes, and importing a file in chunks with workers,
 * gives the songs, categories and complaints of a plain line-by-line read. The first test feeds
 * odd lines to both parsers and compares the results as text. The second builds one large mixed
 * file, imports it line by line for the expected lists, then again in chunks. The lists keep file
 * order, so a misplaced song fails as a missing one does.
 */
#include "library/ImportChunks.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "core/DisplayNames.h"
#include "library/LibraryCategories.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "library/MusicRootPos.h"
#include "platform/text/TextCodec.h"

namespace {
// Everything a filed song shows, in one text, so two songs compare at once.
QString describe(const TSong& song) {
  return QStringList{song.GetTitle(),
                     song.GetArtist(),
                     song.GetAlbum(),
                     song.GetFileName(),
                     song.GetGenre(),
                     song.GetYear(),
                     song.GetTrack(),
                     song.GetCategory(),
                     QString::number(song.GetRating()),
                     QString::number(song.GetDuration()),
                     QString::number(song.GainFactor.load()),
                     song.IsAudio() ? "audio" : "video"}
      .join(" | ");
}

// The line number is passed in as the text is made, so equal texts mean the same complaint on the
// same line.
QStringList messages(const std::vector<LibraryFile::LineComplaint>& complaints, int lineNumber) {
  QStringList out;
  for (const auto& complaint : complaints) out << complaint.Message(lineNumber);
  return out;
}

// Restores the capitalisation option whatever a test set.
struct CapitalsScope {
  // Read when the scope is made, so the scope must stand before a test's first change of the
  // option. The destructor also runs when a failed ASSERT leaves the test early.
  bool saved = FirstLetterToUppercase();
  ~CapitalsScope() { SetFirstLetterToUppercase(saved); }
};
}  // namespace

TEST(ImportChunks, Utf8ParserMakesTheSongsOfTheTextParser) {
  // Lines that take every rule of the parser, the display names and the
  // year's zeros somewhere odd.
  const char* lines[] = {
      "Night Drive}|{The Lamps}|{Coastline}|{/m/a.mp3}|{Pop}|{1998}|{3}|{4}|{211}|{23170",
      "  the lamps  }|{\tTHE LAMPS\x01}|{the }|{/m/b.MP3}|{ Pop }|{98}|{03}|{5}|{0}|{-32768",
      "the}|{The  Lamps}|{x (live) at the [the] (the end)}|{/m/c.Mp3x}|{g}|{}|{}|{0}|{99999}|{32767",
      "Beyonc\xc3\xa9}|{Sigur R\xc3\xb3s}|{\xc3\x81g\xc3\xa6tis}|{/m/\xc3\xa9/d.flac}|{\xe2\x99\xab}|{"
      "\xef\xbc\x91\xef\xbc\x99}|{1}|{2}|{3}|{4",
      "t}|{a}|{b}|{/m/e.wv}|{g}|{\xf0\x9f\x98\x80}|{7",
      "x###y}|{a}|{b}|{/m/f.mp3}|{g}|{1999}|{7",
      "t###the a###b###/m/g.ogg###g###1999###7###2###100###55",
      "t}|{a}|{b}|{/m/h.mp3}|{g}|{}|{}|{ 5}|{+3}|{12.7",
      "t}|{a}|{b}|{/m/i.mp3}|{g}|{}|{}|{x}|{1:40}|{-3.9}|{extra}|{more",
      "t}|{a}|{b}|{/m/j.mp3}|{g}|{}|{}|{007}|{-}|{32768",
      "t}|{a}|{b}|{/m/k.mp3}|{g}|{}|{}|{-0}|{1e2}|{0x10",
      "t}|{a}|{b}|{/m/l.mp3}|{g}|{}|{}|{\xd9\xa3}|{-1}|{-32769",
      "t}|{a}|{b}|{/m/m.\xc5\xbfpx}|{g}|{}|{}|{1234567890}|{99}|{nan",
      "t}|{a}|{b}|{/m.d/noextension}|{g}|{2000}|{1}|{}|{}|{",
      "t}|{a}|{b}|{/m/f.mp3}|{g",
      "t}|{a}|{b}|{/m/f.mp3",
      "no separator at all",
      "",
      "   ",
      "\xc2\xa0",
      "}|{}|{}|{}|{}|{",
  };
  CapitalsScope scope;
  for (const bool capitals : {false, true}) {
    SetFirstLetterToUppercase(capitals);
    int number = 0;
    for (const char* text : lines) {
      ++number;
      SCOPED_TRACE(std::string(text) + (capitals ? " (capitals)" : ""));
      std::vector<LibraryFile::LineComplaint> fromText, fromBytes;
      const auto byText = LibraryFile::ParseLine(QString::fromUtf8(text), fromText);
      const auto byBytes = LibraryFile::ParseLineUtf8(QByteArrayView(text), fromBytes);
      EXPECT_EQ(messages(fromBytes, number), messages(fromText, number));
      // Fatal because both results are dereferenced below; past this point, testing byText alone
      // answers for both.
      ASSERT_EQ(byBytes.has_value(), byText.has_value());
      if (!byText) continue;
      const TSongPtr expected = LibraryImport::SongFromLine(*byText, "Rock");
      // Here the option is passed as a flag, while SongFromLine takes none, so the loop also sets
      // the global option to the same value.
      TSong song({byBytes->title, byBytes->artist, byBytes->album, byBytes->fileName, byBytes->genre,
                  byBytes->year, byBytes->track},
                 "Rock", byBytes->duration, byBytes->rating, capitals);
      song.GainFactor = byBytes->gainFactor;
      EXPECT_EQ(describe(song), describe(*expected));
    }
  }
}

namespace {
// The import as it read a file line by line: each line decoded, parsed,
// mapped to the first root holding it and given its categories.
struct Reference {
  QStringList songs;     // describe() + category + sub-category
  QStringList messages;  // complaints with their line numbers
};

Reference importLineByLine(const QByteArray& bytes, const ImportChunks::Setup& setup) {
  Reference reference;
  LibraryFile::LineReader reader(bytes);
  QString line;
  int number = 0;
  while (reader.Next(line)) {
    std::vector<LibraryFile::LineComplaint> complaints;
    const auto parsed = LibraryFile::ParseLine(line, complaints);
    // Counted before the line can be skipped, so refused lines and files under no root still take
    // a number.
    reference.messages << messages(complaints, ++number);
    if (!parsed) continue;
    const int root = GetMusicRootPos(parsed->fileName, setup.rootPaths);
    if (root < 0) continue;
    const TSongPtr song = LibraryImport::SongFromLine(*parsed, setup.rootNames.at(root));
    // New for each song: some sort modes leave the sub-category untouched, and a text kept outside
    // the loop would carry over from the song before.
    QString category, subCategory;
    GetCategories(setup.sortMode, category, subCategory, *song);
    reference.songs << describe(*song) + " -> " + category + " / " + subCategory;
  }
  return reference;
}

Reference importInChunks(const QByteArray& bytes, const ImportChunks::Setup& setup, int workers) {
  Reference result;
  QByteArrayView text = bytes;
  // The chunks get the text without its byte order mark, while LineReader below is given the bytes
  // with it; both must still count the same lines.
  if (text.startsWith(TextCodec::utf8Bom())) text = text.sliced(TextCodec::utf8Bom().size());
  ImportChunks chunks(text, setup, workers);
  EXPECT_EQ(chunks.LineCount(), LibraryFile::LineReader(bytes).LineCount());
  int number = 0;
  for (int c = 0; c < chunks.Count(); ++c) {
    const ImportChunk& chunk = chunks.Take(c);
    // A chunk keeps its complaints in one run, and each line tells how many are its own. If three
    // lines have 0, 2 and 1, the second takes the first two and the third the last, so the
    // iterator must advance for lines without a song too.
    auto complaint = chunk.complaints.begin();
    for (const ImportedLine& line : chunk.lines) {
      ++number;
      for (int i = 0; i < line.complaints; ++i, ++complaint) result.messages << complaint->Message(number);
      if (line.song) result.songs << describe(*line.song) + " -> " + line.category + " / " + line.subCategory;
    }
    // Comes last because the loop above reads the chunk by reference; the result holds only texts
    // built from it.
    chunks.Release(c);
  }
  return result;
}

// A file of more chunks than are parsed ahead, with every kind of line a library file meets:
// all three line ends (a CR LF may fall on a chunk's edge), old Windows-1252
// lines, lines long enough to be cut, malformed lines, files under no root,
// nested roots and a byte order mark.
QByteArray mixedLibrary() {
  QByteArray bytes = TextCodec::utf8Bom();
  const char* ends[] = {"\r\n", "\n", "\r", "\r\n"};
  for (int i = 0; bytes.size() < (ImportChunks::kAhead + 3) * ImportChunks::kChunkBytes + 5000; ++i) {
    const QByteArray artist = "The Artist " + QByteArray::number(i / 25);
    const QByteArray album = "album " + QByteArray::number(i / 10);
    const char* root = i % 7 == 0 ? "/m/rock/live" : (i % 5 == 0 ? "/m/pop" : "/m/rock");
    // Years vary in length: song 98 gets 1998, but song 107 gets 197, as its remainder 7 has one
    // digit.
    QByteArray line = "Song " + QByteArray::number(i) + "}|{" + artist + "}|{" + album + "}|{" + root + "/" +
                      QByteArray::number(i) + ".mp3}|{Pop}|{19" + QByteArray::number(i % 100) + "}|{" +
                      QByteArray::number(i % 12) + "}|{" + QByteArray::number(i % 6) + "}|{" +
                      QByteArray::number(100 + i) + "}|{" + QByteArray::number(i % 3 ? 20000 + i : -1);
    switch (i % 97) {
      case 11:
        // In UTF-8 the byte E9 needs continuation bytes after it; a brace follows instead, so the
        // line is not valid UTF-8. Its rating, x, is no number either.
        line = "Caf\xe9}|{Beyonc\xe9}|{Old}|{/m/pop/legacy" + QByteArray::number(i) +
               ".mp3}|{Pop}|{2001}|{1}|{x";
        break;
      case 23:
        line = "garbage without a separator";
        break;
      case 37:
        line = "Broken}|{line";
        break;
      case 41:
        line = QByteArray(12000, 'L') + "}|{" + artist + "}|{" + album + "}|{/m/rock/long" +
               QByteArray::number(i) + ".mp3}|{Pop}|{" + QByteArray(10500, '9');
        break;
      case 53:
        line = "Stream}|{A}|{B}|{spotify:track:" + QByteArray::number(i) + "}|{Pop}|{2001";
        break;
      case 61:
        line = "";
        break;
      default:
        break;
    }
    // A lone CR (i % 4 is 2) is followed by a line ending in CR LF (3), so even an empty next line
    // cannot merge with it into one line end.
    bytes += line + ends[i % 4];
  }
  return bytes + "Last}|{A}|{B}|{/m/pop/last.mp3}|{Pop";  // no line end at all
}
}  // namespace

TEST(ImportChunks, AnyNumberOfWorkersGivesTheLineByLineImport) {
  const QByteArray bytes = mixedLibrary();
  CapitalsScope scope;
  SetFirstLetterToUppercase(true);
  const struct {
    QStringList roots;
    int sortMode;
  } setups[] = {
      {{"/m/rock", "/m/pop", "/m/rock/live"}, kSortLetterArtist},    // nested: no memo
      {{"/m/pop", "/m/rock"}, kSortAlbumArtistGrouped},              // the memo
      {{"/m/rock/live", "/elsewhere", "/m/pop/"}, kSortYearArtist},  // a root written with its "/"
  };
  // With the first roots, /m/rock/live/7.mp3 lies under both the first and the third and belongs
  // to the first. With the last ones, /m/rock/1.mp3 lies under none and gives no song.
  for (const auto& s : setups) {
    ImportChunks::Setup setup;
    setup.rootPaths = s.roots;
    for (int i = 0; i < s.roots.size(); ++i) setup.rootNames << QString("Root%1").arg(i);
    setup.sortMode = s.sortMode;
    setup.firstLetterToUppercase = true;  // as the reference's songs are made
    const Reference expected = importLineByLine(bytes, setup);
    // Two empty lists would also compare equal, so the reference must first prove to hold plenty
    // of songs and complaints.
    ASSERT_GT(expected.songs.size(), 300);
    ASSERT_GT(expected.messages.size(), 20);
    for (const int workers : {0, 1, 3}) {
      SCOPED_TRACE(s.roots.join(",").toStdString() + " workers " + std::to_string(workers));
      const Reference got = importInChunks(bytes, setup, workers);
      EXPECT_EQ(got.songs, expected.songs);
      EXPECT_EQ(got.messages, expected.messages);
    }
  }
}
