// A language file at its size cap and past it, or no file at all: what the
// translator refused to read is never written over, not even when the
// translation editor saves.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "core/FileSizeCaps.h"
#include "core/TranslationEditor.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"

namespace {

const QStringList kLanguageNames = {QStringLiteral("Deutsch"), QStringLiteral("English")};
// Index of Deutsch in kLanguageNames; the tests open Deutsch.ini to match it.
constexpr int kGermanIndex = 0;

// A language file of exactly size bytes: one translation, then a long one
// that pads it.
QByteArray languageOfSize(qint64 size) {
  // Play=Spielen is the entry a test looks up to learn whether the file was read. Head and tail
  // take 45 + 4 bytes, so a size of 100 gets 51 bytes of padding. A size below 49 cannot be met,
  // as the padding cannot shrink below nothing.
  const QByteArray head = "[MainForm]\r\nPlay=Spielen\r\n\r\n[Other]\r\nPadding=";
  const QByteArray tail = "\r\n\r\n";
  return head + QByteArray(size - head.size() - tail.size(), 'p') + tail;
}

// Answers with every flagged entry translated and the given result.
class TranslatingEditor : public TranslationEditor {
 public:
  explicit TranslatingEditor(int result) : result_(result) {}
  void ClearEntries() override { entries_.clear(); }
  void SetEntries(const std::vector<TranslationEntry>& entries) override { entries_ = entries; }
  std::vector<TranslationEntry> Entries() const override { return entries_; }
  void SetColumnTitles(const QString&, const QString&) override {}
  void SetLanguageVersion(int) override {}
  // Opens no window and returns at once. It overwrites the value of each entry it was given, so
  // Entries() afterwards hands back the edits, and it counts the call so a test can tell that the
  // editor was shown.
  int ShowModal() override {
    ++shown;
    for (TranslationEntry& entry : entries_) entry.value = QStringLiteral("Übersetzt");
    return result_;
  }
  int shown = 0;

 private:
  int result_;
  std::vector<TranslationEntry> entries_;
};

// Searches the whole log kept in memory, so a test clears it first; otherwise a line from an
// earlier case could match.
bool logHas(const QString& text) { return Log::memory().toText().contains(text); }

}  // namespace

TEST(LanguageFile, AtItsCapItIsReadAndOnePastItIsRefusedAndKept) {
  const struct {
    const char* name;
    qint64 size;
    bool read;
  } cases[] = {{"at the cap", FileSizeCaps::kLanguage, true},
               {"one byte over", FileSizeCaps::kLanguage + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("Deutsch.ini"));
    const QByteArray file = languageOfSize(c.size);
    ASSERT_EQ(file.size(), c.size);
    writeFileBytes(path, file);
    Log::memory().clear();
    Translator translator;
    translator.SetLanguages(kLanguageNames, kGermanIndex);
    translator.Open(path);
    // A text without a translation comes back as <<Play>>, so this tells a file that was read from
    // one that was refused.
    EXPECT_EQ(translator.Translate(QStringLiteral("MainForm"), QStringLiteral("Play")),
              c.read ? QStringLiteral("Spielen") : QStringLiteral("<<Play>>"));
    const QString refusal =
        QStringLiteral("ERROR during translation! Unable to read <%1>: larger than %2 bytes - kept as it is")
            .arg(path)
            .arg(FileSizeCaps::kLanguage);
    // Checked in both directions: the refusal must be logged one byte past the cap and must be
    // absent at the cap.
    EXPECT_EQ(logHas(refusal), !c.read) << qPrintable(Log::memory().toText());
    if (!c.read) EXPECT_EQ(readFileBytes(path), file);
  }
}

// {past the cap, a pipe, a folder} x {saved, saved to share}: the editor is
// shown the texts met since and its edits hold for this run, but the file
// that was not read stays as it is.
TEST(LanguageFile, ARefusedFileIsNeverSavedOverByTheTranslationEditor) {
  const struct {
    const char* name;
    std::function<bool(const QString&)> make;
    // Run after the editor has saved, to show that what make put at the path is still there. The
    // folder holds a subfolder, so a plain rmdir could not clear it away either.
    std::function<bool(const QString&)> unchanged;
  } obstacles[] = {
      {"past the cap",
       [](const QString& p) {
         writeFileBytes(p, languageOfSize(FileSizeCaps::kLanguage + 1));
         return QFileInfo(p).size() == FileSizeCaps::kLanguage + 1;
       },
       [](const QString& p) { return readFileBytes(p) == languageOfSize(FileSizeCaps::kLanguage + 1); }},
      {"a pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0644) == 0; },
       [](const QString& p) {
         // lstat looks at the pipe without opening it; opening one to read would block while
         // nobody writes. A regular file put in its place would fail the S_ISFIFO test.
         struct stat info {};
         return ::lstat(QFile::encodeName(p).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
       }},
      {"a folder", [](const QString& p) { return QDir().mkpath(p + QStringLiteral("/inside")); },
       [](const QString& p) { return QFileInfo(p + QStringLiteral("/inside")).isDir(); }},
  };
  for (const auto& obstacle : obstacles) {
    for (const int result : {int(TranslationEditor::kSaved), int(TranslationEditor::kSavedToShare)}) {
      SCOPED_TRACE(obstacle.name);
      SCOPED_TRACE(result);
      ScopedDataDir data;
      const QString path = data.file(QStringLiteral("Deutsch.ini"));
      ASSERT_TRUE(obstacle.make(path));
      Log::memory().clear();
      Translator translator;
      translator.SetLanguages(kLanguageNames, kGermanIndex);
      translator.Open(path);
      // Only the start of the line is compared, as the reason after the path depends on the
      // obstacle.
      EXPECT_TRUE(logHas(QStringLiteral("ERROR during translation! Unable to read <%1>").arg(path)));
      // This lookup is also a needed step: nothing was read from the file, so Play is among the
      // editor's entries because it was asked for here, before CheckTranslations.
      EXPECT_EQ(translator.Translate(QStringLiteral("MainForm"), QStringLiteral("Play")),
                QStringLiteral("<<Play>>"));

      TranslatingEditor editor(result);
      translator.CheckTranslations(editor);

      EXPECT_EQ(editor.shown, 1);
      // The same lookup now gives the editor's text, so the edit reached the translator's memory
      // although the file was left alone.
      EXPECT_EQ(translator.Translate(QStringLiteral("MainForm"), QStringLiteral("Play")),
                QStringLiteral("Übersetzt"));
      EXPECT_TRUE(obstacle.unchanged(path));
      // A failed write would log this line. Its absence tells a save that was not tried from one
      // that was tried and failed, which matters most for the folder, where a write cannot
      // succeed.
      EXPECT_FALSE(logHas(QStringLiteral("Unable to write <%1>").arg(path)));
      // QDir leaves out hidden and system entries unless asked. Without System the pipe itself
      // would be missing from the list, and without Hidden a leftover file with a leading dot
      // would go unseen.
      EXPECT_EQ(
          QDir(data.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
          QStringList{QStringLiteral("Deutsch.ini")})
          << "no temporary file is left";
    }
  }
}
