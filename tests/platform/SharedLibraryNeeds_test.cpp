// The libraries an ELF file needs are read from its dynamic section within
// caps, and the leaves-first order opens each library after what it needs,
// once, whatever the files claim. The fixtures are small ELF files made here.

#include "platform/audio/SharedLibraryNeeds.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/version_major.h>
#include <libavformat/version_major.h>
#include <libavutil/version.h>
}

namespace {

// The one defect built into an otherwise well-formed file. kCut and kNotElf are applied to the
// finished bytes, the other flaws while the header and the entries are filled in.
enum class Flaw { kNone, kCut, kNotElf, kThirtyTwoBit, kNameOutside, kNoStrings };

// One loaded segment over the whole file, its dynamic section, then the names.
QByteArray elfNeeding(const std::vector<std::string>& needs, Flaw flaw = Flaw::kNone) {
  // Not zero, so a reader has to turn the string table's address into a file offset through the
  // loaded segment. Taken as an offset, the address would point 4 MiB into a file of a few hundred
  // bytes.
  constexpr quint64 kBase = 0x400000;
  // An ELF string table begins with a zero byte, so the first name sits at 1. For libone.so.1 and
  // libtwo.so.2 the offsets are 1 and 13, and the table is 25 bytes long.
  std::string strings(1, '\0');
  std::vector<quint64> offsets;
  for (const std::string& need : needs) {
    offsets.push_back(strings.size());
    strings += need + '\0';
  }
  std::vector<Elf64_Dyn> entries;
  for (const quint64 at : offsets)
    entries.push_back({DT_NEEDED, {flaw == Flaw::kNameOutside ? at + 4096 : at}});
  // The entries follow the file header and two program headers: 64 + 2 * 56 = 176.
  const quint64 dynamicAt = sizeof(Elf64_Ehdr) + 2 * sizeof(Elf64_Phdr);
  // Worked out before the closing entries are pushed, because DT_STRTAB has to hold this very
  // position. The 3 counts DT_STRTAB, DT_STRSZ and DT_NULL and must change with them: two needs
  // give 176 + 5 * 16 = 256.
  const quint64 stringsAt = dynamicAt + (entries.size() + 3) * sizeof(Elf64_Dyn);
  if (flaw != Flaw::kNoStrings) entries.push_back({DT_STRTAB, {kBase + stringsAt}});
  entries.push_back({DT_STRSZ, {strings.size()}});
  entries.push_back({DT_NULL, {0}});
  const quint64 size = stringsAt + strings.size();

  // Fields not set below stay zero, the section header table among them, so the names can be found
  // only through the program headers.
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  // Only this byte claims 32 bits; the structures stay 64-bit, so the reader has to decide by the
  // class alone.
  header.e_ident[EI_CLASS] = flaw == Flaw::kThirtyTwoBit ? ELFCLASS32 : ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_DYN;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_phoff = sizeof(Elf64_Ehdr);
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_phentsize = sizeof(Elf64_Phdr);
  header.e_phnum = 2;
  Elf64_Phdr load{};
  load.p_type = PT_LOAD;
  // p_offset stays 0, so a file offset is simply the address minus kBase.
  load.p_vaddr = kBase;
  load.p_filesz = size;
  load.p_memsz = size;
  Elf64_Phdr dynamic{};
  dynamic.p_type = PT_DYNAMIC;
  dynamic.p_offset = dynamicAt;
  dynamic.p_vaddr = kBase + dynamicAt;
  dynamic.p_filesz = entries.size() * sizeof(Elf64_Dyn);
  dynamic.p_memsz = dynamic.p_filesz;

  QByteArray bytes;
  bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(reinterpret_cast<const char*>(&load), sizeof load);
  bytes.append(reinterpret_cast<const char*>(&dynamic), sizeof dynamic);
  bytes.append(reinterpret_cast<const char*>(entries.data()), qsizetype(entries.size() * sizeof(Elf64_Dyn)));
  bytes.append(strings.data(), qsizetype(strings.size()));
  // For two names this takes 12 of the table's 25 bytes. The first name stays whole and the second
  // is gone, while DT_STRSZ still claims 25; the expected answer is no names, not the first one
  // alone.
  if (flaw == Flaw::kCut) bytes.chop(qsizetype(strings.size()) / 2);
  if (flaw == Flaw::kNotElf) bytes.replace(0, 4, "#!/b");
  return bytes;
}

// True only if the whole content was taken. The file closes on return, so it is complete before
// the code under test opens it.
bool write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// expected stands beside needs because a flaw must yield an empty list, never some of the names.
struct ReadCase {
  const char* name;
  std::vector<std::string> needs;
  Flaw flaw;
  std::vector<std::string> expected;
};

class SharedLibraryNeedsRead : public testing::TestWithParam<ReadCase> {};

TEST_P(SharedLibraryNeedsRead, ReadsTheNeededNamesOrNoneFromAFlawedFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("lib.so"));
  ASSERT_TRUE(write(path, elfNeeding(GetParam().needs, GetParam().flaw)));
  EXPECT_EQ(SharedLibraryNeeds::Read(path), GetParam().expected);
}

const std::vector<std::string> kTwo = {"libone.so.1", "libtwo.so.2"};

INSTANTIATE_TEST_SUITE_P(Files, SharedLibraryNeedsRead,
                         testing::Values(ReadCase{"Two", kTwo, Flaw::kNone, kTwo},
                                         ReadCase{"None", {}, Flaw::kNone, {}},
                                         ReadCase{"CutInTheNames", kTwo, Flaw::kCut, {}},
                                         ReadCase{"NotElf", kTwo, Flaw::kNotElf, {}},
                                         ReadCase{"ThirtyTwoBit", kTwo, Flaw::kThirtyTwoBit, {}},
                                         ReadCase{"NameOutsideTheStrings", kTwo, Flaw::kNameOutside, {}},
                                         ReadCase{"NoStringTable", kTwo, Flaw::kNoStrings, {}}),
                         [](const testing::TestParamInfo<ReadCase>& info) {
                           // This becomes part of the test's name, so each case needs a different
                           // one made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(SharedLibraryNeeds, WhatIsNoFileReadsAsNeedingNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // With no writer at the other end, a plain open for reading would hang the test here.
  const QString pipe = folder.filePath(QStringLiteral("pipe.so"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  EXPECT_TRUE(SharedLibraryNeeds::Read(pipe).empty());
  EXPECT_TRUE(SharedLibraryNeeds::Read(folder.path()).empty());
  EXPECT_TRUE(SharedLibraryNeeds::Read(folder.filePath(QStringLiteral("missing.so"))).empty());
}

TEST(SharedLibraryNeeds, EachLibraryComesOnceAfterWhatItNeedsTheFirstFolderWinningAndCyclesEnding) {
  QTemporaryDir first;
  QTemporaryDir second;
  ASSERT_TRUE(first.isValid() && second.isValid());
  // top needs mid and leaf; mid (first folder) needs leaf and a name found nowhere; leaf needs top again.
  ASSERT_TRUE(write(second.filePath(QStringLiteral("top.so")), elfNeeding({"mid.so", "leaf.so"})));
  ASSERT_TRUE(write(first.filePath(QStringLiteral("mid.so")), elfNeeding({"leaf.so", "nowhere.so"})));
  // Must lose to the mid.so of the first folder: if this one were read, shadowed.so would turn up
  // in the order.
  ASSERT_TRUE(write(second.filePath(QStringLiteral("mid.so")), elfNeeding({"shadowed.so"})));
  ASSERT_TRUE(write(second.filePath(QStringLiteral("shadowed.so")), elfNeeding({})));
  ASSERT_TRUE(write(first.filePath(QStringLiteral("leaf.so")), elfNeeding({"top.so"})));
  ASSERT_TRUE(write(first.filePath(QStringLiteral("other.so")), elfNeeding({"leaf.so"})));

  // Followed depth first, top.so leads to mid.so and that to leaf.so, whose need of top.so closes
  // the cycle and is dropped, so leaf.so comes first. nowhere.so has no file but is still listed,
  // ahead of mid.so. other.so then adds only itself, as leaf.so is already placed.
  const std::vector<std::string> order =
      SharedLibraryNeeds::LeavesFirst({"top.so", "other.so"}, {first.path(), second.path()});
  EXPECT_EQ(order, (std::vector<std::string>{"leaf.so", "nowhere.so", "mid.so", "top.so", "other.so"}));
}

// The installed FFmpeg, read and never opened: its libraries come after
// the ones they need.
TEST(SharedLibraryNeeds, TheInstalledFfmpegOrdersItsOwnLibrariesAfterWhatTheyNeed) {
  auto file = [](const char* name, int major) { return std::string(name) + ".so." + std::to_string(major); };
  const std::string util = file("libavutil", LIBAVUTIL_VERSION_MAJOR);
  const std::string codec = file("libavcodec", LIBAVCODEC_VERSION_MAJOR);
  const std::string format = file("libavformat", LIBAVFORMAT_VERSION_MAJOR);
  // Only libavformat is asked for; the other two have to be found through the needs read from the
  // files.
  const std::vector<std::string> order =
      SharedLibraryNeeds::LeavesFirst({format}, SharedLibraryNeeds::SystemFolders());
  ASSERT_FALSE(order.empty());
  EXPECT_EQ(order.back(), format);
  const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name); };
  ASSERT_NE(at(util), order.end());
  ASSERT_NE(at(codec), order.end());
  // Both iterators point into the same vector, so this compares positions. The two checks above
  // must come first, since a missing name would give end() and pass for a late position.
  EXPECT_LT(at(util), at(codec));
  EXPECT_GT(order.size(), 5u) << "none of FFmpeg's own dependencies found";
}

}  // namespace
