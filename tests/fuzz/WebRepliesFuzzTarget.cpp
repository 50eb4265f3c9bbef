// Fuzz target for what web sites and their local copies hand the player. The
// first byte picks the reader: a freedb reply (its body by a Content-Type,
// then read as the sites list, a query's matches or a disc record), a disc
// record (its track rows from the second byte), a local freedb range file,
// the cover site's result page and the update site's version.xml; the rest is
// the input.

#include <QByteArray>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

#include "network/UpdateDocument.h"
#include "network/VersionValue.h"
#include "network/coverfinder/CoverPageScrape.h"
#include "network/ripper/DiscRecordParser.h"
#include "network/ripper/FreedbText.h"
#include "network/ripper/LocalFreedbFile.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

// The disc the local files are searched for: its id and its three tracks and lead-out.
constexpr int kDiscId = 0x2a0b1c03;
const CdToc kToc = {{0, 2, 0}, {3, 10, 40}, {7, 1, 12}, {11, 30, 0}};

void parseRecord(const QString& text, int rows, bool applyTrackNumbers) {
  const DiscRecordFields fields = DiscRecordParser(rows, applyTrackNumbers).Parse(text);
  for (auto it = fields.titles.begin(); it != fields.titles.end(); ++it)
    if (it.key() < 0 || it.key() >= rows) std::abort();
}

void readReply(const QByteArray& bytes) {
  const int split = bytes.indexOf('\n');
  const QString contentType = split < 0 ? QString() : QString::fromLatin1(bytes.left(split));
  const QString text = FreedbText::Decode(split < 0 ? bytes : bytes.mid(split + 1), contentType);
  for (const QString& line : FreedbText::LinesAfterFirst(text)) {
    if (line.size() > FreedbText::kLineLimit) std::abort();
    const QStringList words = FreedbText::SplitWords(line);
    if (words.size() >= 3) words.mid(2).join(QLatin1Char(' '));
  }
  FreedbText::SplitWords(FreedbText::LinesAfterFirst(text).value(0));
  parseRecord(text, 20, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const QByteArray bytes(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
  switch (data[0] % 5) {
    case 0:
      readReply(bytes);
      break;
    case 1:
      parseRecord(FreedbText::Decode(bytes, QString()), data[1] % 100, data[1] & 0x80);
      break;
    case 2: {
      const QString path = FuzzFile(QStringLiteral("20to2f"), bytes);
      if (!LocalFreedbFile::Range(QStringLiteral("20to2f"))) std::abort();
      for (const QString& entry : LocalFreedbFile::Read(path, LocalFreedbFile::SearchKey(kDiscId), kToc)) {
        LocalFreedbFile::DiscTitle(entry);
        parseRecord(entry, kToc.size() - 1, data[1] & 1);
      }
      break;
    }
    case 3:
      if (ScrapeFrontCoverAddresses(QString::fromLatin1(bytes), QStringLiteral("http://127.0.0.1:1"),
                                    data[1] % 16)
              .size() > data[1] % 16)
        std::abort();
      break;
    default: {
      QString failure;
      if (const std::optional<UpdateDocument> document = ReadUpdateDocument(bytes, &failure))
        UpdateVersionValue(document->version);
      else if (failure.isEmpty())
        std::abort();
      break;
    }
  }
  return 0;
}
