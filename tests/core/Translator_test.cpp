/*
 * Exercises the translator on real files in temporary folders. A text is looked up by section and
 * key; a missing one is answered at once, in << >> unless the language is English, and saved by
 * another thread, so tests wait for the saves before they read the file. CheckTranslations hands
 * the flagged entries to an editor, played here by a fake, and acts on its result code. The free
 * Translate function goes through the newest translator, which is state shared by the whole
 * process, so each fixture's life decides what that function answers.
 */
#include "core/Translator.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <functional>
#include <thread>
#include <vector>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TranslationEditor.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TextFileForms.h"

namespace {

const QStringList kLanguages = {QStringLiteral("Deutsch"), QStringLiteral("English")};
// This index and the next are positions in kLanguages and must change along with its order.
constexpr int kGerman = 0;
constexpr int kEnglishIndex = 1;
// A bound on a save of a small file on a busy machine.
constexpr int kSaveWaitMs = 30000;

// A translator on a language file in a temporary data folder.
struct LanguageFixture {
  // Without content no file is created, so a test can tell by its existence whether the translator
  // wrote one. With content, the file must be there before Open reads it.
  explicit LanguageFixture(int selected, const QByteArray& content = {}) {
    path = data.file(QStringLiteral("lang.ini"));
    if (!content.isEmpty()) writeFileBytes(path, content);
    translator.SetLanguages(kLanguages, selected);
    translator.Open(path);
  }
  // What the file on disk holds once the saves handed over so far have landed.
  IniDocument onDisk() {
    // Saves land on another thread, so reading without this wait could give an older state of the
    // file. If the time runs out the test fails, but it still goes on to read what is there.
    EXPECT_TRUE(translator.WaitUntilSaved(QDeadlineTimer(kSaveWaitMs)));
    IniDocument document;
    document.load(path, FileSizeCaps::kLanguage);
    return document;
  }
  // The raw bytes, for tests that expect the file to stay unchanged down to its line ends, which a
  // comparison of parsed entries would not notice.
  QByteArray bytesOnDisk() {
    EXPECT_TRUE(translator.WaitUntilSaved(QDeadlineTimer(kSaveWaitMs)));
    return readFileBytes(path);
  }
  QString stored(const QString& section, const QString& key) {
    return onDisk().value(section, key).value_or(QStringLiteral("(missing)"));
  }

  // Declared first and so destroyed last: the translator finishes its pending saves on its way
  // out, and the folder must still exist then.
  ScopedDataDir data;
  QString path;
  Translator translator;
};

// ApplicationClosing is global. Resetting it in a destructor covers every way out of a test; left
// at true, it would make later tests get their texts back untranslated.
struct ClosingGuard {
  ~ClosingGuard() { ApplicationClosing = false; }
};

}  // namespace

TEST(Translator, MissingTextIsAddedAtOnceAndFlaggedUnlessEnglish) {
  struct Case {
    int language;
    QString expected;
  };
  const Case cases[] = {{kEnglishIndex, QStringLiteral("Settings")},
                        {kGerman, QStringLiteral("<<Settings>>")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    LanguageFixture fixture(c.language);
    // The answer is right before any save has landed. The second call further down asks for
    // "settings" in lower case: keys are matched without regard to case, so it gets the stored
    // entry, and the file keeps one key in its first spelling.
    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("Settings")), c.expected);
    EXPECT_EQ(fixture.stored(QStringLiteral("Other"), QStringLiteral("Settings")), c.expected);
    // Read back as it stands: no second pair of brackets, no second entry.
    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("settings")), c.expected);
    EXPECT_EQ(fixture.onDisk().keys(QStringLiteral("Other")), QStringList{QStringLiteral("Settings")});
  }
}

TEST(Translator, ShortTextsAndClosingPassUntouchedAndUnwritten) {
  LanguageFixture fixture(kGerman);
  // All of these are shorter than two characters, and they come back without brackets although
  // German is selected.
  for (const QString& text : {QStringLiteral("0"), QString(), QStringLiteral("x"), QStringLiteral(" ")}) {
    EXPECT_EQ(fixture.translator.Translate(text), text);
  }
  ClosingGuard guard;
  ApplicationClosing = true;
  EXPECT_EQ(fixture.translator.Translate(QStringLiteral("Settings")), QStringLiteral("Settings"));
  // The fixture was given no content, so a file that exists after this wait would mean that one of
  // these texts had been saved.
  EXPECT_TRUE(fixture.translator.WaitUntilSaved(QDeadlineTimer(kSaveWaitMs)));
  EXPECT_FALSE(QFile::exists(fixture.path));
}

TEST(Translator, ExistingTranslationIsUsedAndAnEmptyOneCountsAsMissing) {
  LanguageFixture fixture(kGerman, "[Other]\r\nPlay=Abspielen\r\nStop=\r\n");
  // Play is found and returned as stored. Stop is in the file with nothing after the equals sign,
  // so it is answered like an unknown text, and the flagged text takes the place of the empty
  // value without disturbing Play.
  EXPECT_EQ(fixture.translator.Translate(QStringLiteral("Play")), QStringLiteral("Abspielen"));
  EXPECT_EQ(fixture.translator.Translate(QStringLiteral("Stop")), QStringLiteral("<<Stop>>"));
  EXPECT_EQ(fixture.stored(QStringLiteral("Other"), QStringLiteral("Stop")), QStringLiteral("<<Stop>>"));
  EXPECT_EQ(fixture.stored(QStringLiteral("Other"), QStringLiteral("Play")), QStringLiteral("Abspielen"));
}

TEST(Translator, TextsTheFileCannotHoldAsKeysStayIntact) {
  // The file holds the key without blanks. " If you want" is looked up trimmed and its leading
  // blank put back in front of the translation, so no second key with a blank appears in the file.
  LanguageFixture fixture(kGerman, "[Other]\r\nIf you want=Wenn du willst\r\n");
  // Surrounding blanks are kept around the translation of the text between them.
  EXPECT_EQ(fixture.translator.Translate(QStringLiteral(" If you want")), QStringLiteral(" Wenn du willst"));
  // Each of these would be read back as something else: "a=b" as key a, ";comment" as a comment,
  // "[x]" as a section and the last as two lines. They are returned without brackets and not
  // stored, which the key list at the end confirms.
  for (const QString& text : {QStringLiteral("a=b"), QStringLiteral(";comment"), QStringLiteral("[x]"),
                              QStringLiteral("two\nlines")}) {
    EXPECT_EQ(fixture.translator.Translate(text), text);
  }
  EXPECT_EQ(fixture.onDisk().keys(QStringLiteral("Other")), QStringList{QStringLiteral("If you want")});
}

TEST(Translator, UnwritableFileIsLoggedAndTheTextStillShown) {
  ScopedDataDir data;
  Translator translator;
  translator.SetLanguages(kLanguages, kGerman);
  // The folder is never created, so the save fails. The fixture is not used here because it puts
  // its file into a folder that exists.
  const QString path = data.file(QStringLiteral("missing-folder/lang.ini"));
  translator.Open(path);
  Log::memory().clear();
  // The answer does not depend on the save: the failure comes up later on the saving thread and
  // shows in the log, which is why the log is read after the wait.
  EXPECT_EQ(translator.Translate(QStringLiteral("Settings")), QStringLiteral("<<Settings>>"));
  EXPECT_TRUE(translator.WaitUntilSaved(QDeadlineTimer(kSaveWaitMs)));
  EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("ERROR during translation! Unable to write <")));
  // The line names the file twice, the second time with the reason.
  EXPECT_TRUE(Log::memory().toText().contains(
      QStringLiteral("ERROR during translation! Unable to write <%1> - Unable to save <%1>: ").arg(path)));
}

TEST(Translator, FreeFunctionUsesTheNewestTranslatorOrPassesTheText) {
  {
    // The inner block limits the translator's life. While it lives, the free function adds to its
    // file under the section named by the first argument; after its end there is no instance, and
    // a text comes back plain, without brackets.
    LanguageFixture fixture(kGerman);
    EXPECT_EQ(Translate(QStringLiteral("Menus"), QStringLiteral("Exit")), QStringLiteral("<<Exit>>"));
    EXPECT_EQ(fixture.stored(QStringLiteral("Menus"), QStringLiteral("Exit")), QStringLiteral("<<Exit>>"));
  }
  EXPECT_EQ(Translator::Instance(), nullptr);
  EXPECT_EQ(Translate(QStringLiteral("Exit")), QStringLiteral("Exit"));
}

TEST(Translator, WorkerThreadsTranslateSafely) {
  // Many known texts read while new ones are added by every thread.
  constexpr int kKnown = 300;
  QByteArray file = "[Other]\r\n";
  for (int i = 0; i < kKnown; ++i) file += QStringLiteral("Known %1=Bekannt %1\r\n").arg(i).toUtf8();
  LanguageFixture fixture(kGerman, file);
  constexpr int kThreads = 4;
  constexpr int kNewTexts = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The threads use the free function and so depend on the fixture's translator, which must
    // outlive them; they are all joined before the fixture is used again.
    threads.emplace_back([t] {
      for (int i = 0; i < kKnown; ++i) {
        // 300 / 5 = 60, so a thread adds a new text at 0, 60, 120, 180 and 240, in between reads
        // of known ones. The thread's number is part of the text, so no two threads add the same
        // key.
        if (i % (kKnown / kNewTexts) == 0) {
          const QString text = QStringLiteral("New %1 %2").arg(t).arg(i);
          if (Translate(text) != QStringLiteral("<<%1>>").arg(text)) ADD_FAILURE() << text.toStdString();
        }
        const QString known = Translate(QStringLiteral("Known %1").arg(i));
        if (known != QStringLiteral("Bekannt %1").arg(i)) ADD_FAILURE() << known.toStdString();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // 300 known texts and 4 * 5 = 20 new ones make 320 keys; fewer would mean that an entry added by
  // one thread was lost to another.
  EXPECT_EQ(fixture.onDisk().keys(QStringLiteral("Other")).size(), kKnown + kThreads * kNewTexts);
}

TEST(Translator, ContainerWritesTheWindowSectionMenusAndOther) {
  LanguageFixture fixture(kGerman);
  QWidget window;
  // The window's object name becomes the section for the texts of its labels, buttons and tabs.
  // Menu items go to Menus and list headers to Other.
  window.setObjectName(QStringLiteral("PlaylistForm"));
  auto* label = new QLabel(QStringLiteral("Playlists"), &window);
  auto* save = new QPushButton(QStringLiteral("Save"), &window);
  save->setToolTip(QStringLiteral("Save the playlist"));
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), &window);
  // A Tag of 999 excludes a widget: Cancel keeps its text, and no Cancel key turns up in the file.
  cancel->setProperty("Tag", 999);
  auto* tabs = new QTabWidget(&window);
  tabs->addTab(new QWidget, QStringLiteral("General"));
  auto* list = new QTreeWidget(&window);
  list->setHeaderLabels({QStringLiteral("Artist"), QStringLiteral("Title")});
  auto* menu = new QMenu(&window);
  // Remove and Sort are the first level, By artist and More the second. "Third level" lies below
  // More, one level too deep, so it stays as it is and is missing from the Menus section.
  QAction* remove = menu->addAction(QStringLiteral("Remove"));
  QMenu* sortMenu = menu->addMenu(QStringLiteral("Sort"));
  QAction* byArtist = sortMenu->addAction(QStringLiteral("By artist"));
  QMenu* deeper = sortMenu->addMenu(QStringLiteral("More"));
  QAction* tooDeep = deeper->addAction(QStringLiteral("Third level"));

  fixture.translator.TranslateContainer(&window);

  EXPECT_EQ(label->text(), QStringLiteral("<<Playlists>>"));
  // The label has no tool tip, and an empty one must stay empty instead of turning into a pair of
  // brackets.
  EXPECT_EQ(label->toolTip(), QString());
  EXPECT_EQ(save->text(), QStringLiteral("<<Save>>"));
  EXPECT_EQ(save->toolTip(), QStringLiteral("<<Save the playlist>>"));
  EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("<<General>>"));
  EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("<<Title>>"));
  // Every menu item once, two levels deep, whichever order the menus are met in.
  EXPECT_EQ(remove->text(), QStringLiteral("<<Remove>>"));
  EXPECT_EQ(sortMenu->title(), QStringLiteral("<<Sort>>"));
  EXPECT_EQ(byArtist->text(), QStringLiteral("<<By artist>>"));
  EXPECT_EQ(deeper->title(), QStringLiteral("<<More>>"));
  EXPECT_EQ(tooDeep->text(), QStringLiteral("Third level"));

  const IniDocument file = fixture.onDisk();
  // The keys stand in the order in which the texts were met: the widgets as they were created, and
  // for a button its text before its tool tip.
  EXPECT_EQ(file.keys(QStringLiteral("PlaylistForm")),
            (QStringList{QStringLiteral("Playlists"), QStringLiteral("Save"),
                         QStringLiteral("Save the playlist"), QStringLiteral("General")}));
  EXPECT_EQ(file.keys(QStringLiteral("Menus")),
            (QStringList{QStringLiteral("Remove"), QStringLiteral("Sort"), QStringLiteral("By artist"),
                         QStringLiteral("More")}));
  EXPECT_EQ(file.keys(QStringLiteral("Other")),
            (QStringList{QStringLiteral("Artist"), QStringLiteral("Title")}));
}

TEST(Translator, TranslateAllSkipsTheGivenWindows) {
  LanguageFixture fixture(kGerman);
  QWidget first;
  first.setObjectName(QStringLiteral("FirstForm"));
  auto* firstLabel = new QLabel(QStringLiteral("Hello"), &first);
  QWidget skipped;
  skipped.setObjectName(QStringLiteral("TranslationForm"));
  auto* skippedLabel = new QLabel(QStringLiteral("Hello"), &skipped);
  QWidget nameless;
  auto* namelessLabel = new QLabel(QStringLiteral("Hello"), &nameless);
  // Two windows are left alone for different reasons: skipped is in the list of exceptions, and
  // nameless has no object name that could serve as a section. The file must therefore hold
  // FirstForm and no other section, not even an empty one.
  fixture.translator.TranslateAll({&first, &skipped, &nameless}, {&skipped});
  EXPECT_EQ(firstLabel->text(), QStringLiteral("<<Hello>>"));
  EXPECT_EQ(skippedLabel->text(), QStringLiteral("Hello"));
  EXPECT_EQ(namelessLabel->text(), QStringLiteral("Hello"));
  EXPECT_EQ(fixture.onDisk().sections(), QStringList{QStringLiteral("FirstForm")});
}

namespace {

// Stands in for the translation editor window: records what it was given and
// answers with a chosen result and edits.
class FakeEditor : public TranslationEditor {
 public:
  void ClearEntries() override { entries.clear(); }
  void SetEntries(const std::vector<TranslationEntry>& given) override {
    // The list is kept twice. The translator reads back and clears entries, while shown is not
    // touched by ClearEntries, so a test can still see what was handed over after the check has
    // emptied the editor.
    entries = given;
    shown = given;
  }
  std::vector<TranslationEntry> Entries() const override { return entries; }
  void SetColumnTitles(const QString& english, const QString& language) override {
    titles = {english, language};
  }
  void SetLanguageVersion(int version) override { languageVersion = version; }
  int ShowModal() override {
    // The hook runs before the edits are applied, as something that happens while the operator is
    // still typing. Edits are matched by key alone, whatever the section, so a key present in two
    // sections would be changed in both.
    if (whileOpen) whileOpen();
    for (TranslationEntry& entry : entries) {
      if (edits.contains(entry.key)) entry.value = edits.value(entry.key);
    }
    return result;
  }

  // Cancelled unless a test says otherwise, so that edits alone store nothing.
  int result = kCancelled;
  QHash<QString, QString> edits;
  std::function<void()> whileOpen;
  std::vector<TranslationEntry> entries;
  std::vector<TranslationEntry> shown;
  QStringList titles;
  // -1 means that no version was handed over.
  int languageVersion = -1;
};

// One flagged entry in each of two sections, with the translated Stop between them, so a test sees
// whether flagged entries are picked out and stored back under the right section.
const QByteArray kFlaggedFile =
    "[VERSION]\r\nVERSION=7\r\n[MainForm]\r\nPlay=<<Play>>\r\nStop=Stopp\r\n[Other]\r\nExit=<<Exit>>\r\n";

}  // namespace

// The texts met go to the file on a thread of their own; whatever comes next
// to the file without waiting for them (the translator's end, a reopening, a
// downloaded file taking its place) finds them landed, never a later save over it.
TEST(Translator, TextsMetReachTheFileBeforeWhatComesNext) {
  // Enough texts that saves are still under way when what comes next begins.
  QStringList texts = {QStringLiteral("First")};
  for (int i = 1; i < 60; ++i) texts << QStringLiteral("Text %1").arg(i);
  const QByteArray downloaded = "[VERSION]\r\nVERSION=8\r\n[Other]\r\nFirst=Erstens\r\n";
  enum class Next { TranslatorEnds, FileReopened, DownloadReplacesIt };
  const struct {
    const char* name;
    Next next;
  } cases[] = {{"the translator ends", Next::TranslatorEnds},
               {"the file is opened again", Next::FileReopened},
               {"a downloaded file replaces it", Next::DownloadReplacesIt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedDataDir data;
    const QString path = data.file(QStringLiteral("lang.ini"));
    {
      // The translator ends with this block. In the first case nothing else happens between the
      // last text and the reading of the file, so its destructor has to bring the pending saves to
      // an end.
      Translator translator;
      translator.SetLanguages(kLanguages, kGerman);
      translator.Open(path);
      // There is deliberately no wait after this loop: the next step has to meet saves that may
      // still be running.
      for (const QString& text : texts) translator.Translate(text);
      if (c.next == Next::FileReopened) {
        // Opening reads the file anew. Had the saves not landed first, texts would be missing here
        // and the editor would be shown fewer than 60 entries.
        translator.Open(path);
        // What was read back: every text, still to be translated.
        FakeEditor editor;
        translator.CheckTranslations(editor);
        EXPECT_EQ(editor.shown.size(), std::size_t(texts.size()));
      } else if (c.next == Next::DownloadReplacesIt) {
        // The translator expects a download under this name in the data folder, so writing it
        // there and returning the matching result code is all that the fake needs to do.
        writeFileBytes(data.file(QStringLiteral("onlineLang.ini")), downloaded);
        FakeEditor editor;
        editor.result = TranslationEditor::kOnlineFileDownloaded;
        translator.CheckTranslations(editor);
        // "Erstens" comes from the downloaded file; "<<First>>" here would mean that the old
        // entries were still held in memory.
        EXPECT_EQ(translator.Translate(QStringLiteral("First")), QStringLiteral("Erstens"));
      }
    }
    if (c.next == Next::DownloadReplacesIt) {
      // Read after the translator has ended, when no save can follow. A save of the old texts that
      // came too late would have changed these bytes.
      EXPECT_EQ(readFileBytes(path), downloaded);
      continue;
    }
    IniDocument file;
    EXPECT_TRUE(file.load(path, FileSizeCaps::kLanguage));
    // Comparing the lists checks the order too: the texts stand in the file as they were met, none
    // lost and none twice.
    EXPECT_EQ(file.keys(QStringLiteral("Other")), texts);
  }
}

TEST(Translator, CheckTranslationsStoresEditsUnderTheirOwnKeys) {
  for (int result : {int(TranslationEditor::kSaved), int(TranslationEditor::kSavedToShare)}) {
    SCOPED_TRACE(result);
    LanguageFixture fixture(kGerman, kFlaggedFile);
    FakeEditor editor;
    editor.result = result;
    // The value for Exit is 1200 characters long to pass the limit on a stored translation; the
    // first 999 of them are kept.
    editor.edits = {{QStringLiteral("Play"), QStringLiteral("Spielen")},
                    {QStringLiteral("Exit"), QString(1200, QLatin1Char('x'))}};
    // A text met while the editor is open adds a flagged entry before the edited ones.
    editor.whileOpen = [&] {
      // Pause goes into MainForm, ahead of Exit in Other. Edits stored by their position in the
      // file would then end up at the wrong entry, so they have to be stored by section and key.
      fixture.translator.Translate(QStringLiteral("MainForm"), QStringLiteral("Pause"));
    };

    fixture.translator.CheckTranslations(editor);

    // Two and not three, because the list was handed over before Pause was added. The assertion
    // stops the test here, as the lines below index into the list.
    ASSERT_EQ(editor.shown.size(), 2u);
    EXPECT_EQ(editor.shown[0].section, QStringLiteral("MainForm"));
    EXPECT_EQ(editor.shown[1].key, QStringLiteral("Exit"));
    EXPECT_EQ(editor.titles, (QStringList{QStringLiteral("English"), QStringLiteral("Deutsch")}));
    EXPECT_EQ(editor.languageVersion, 7);
    EXPECT_TRUE(editor.entries.empty());
    EXPECT_EQ(fixture.stored(QStringLiteral("MainForm"), QStringLiteral("Play")), QStringLiteral("Spielen"));
    EXPECT_EQ(fixture.stored(QStringLiteral("MainForm"), QStringLiteral("Pause")),
              QStringLiteral("<<Pause>>"));
    EXPECT_EQ(fixture.stored(QStringLiteral("MainForm"), QStringLiteral("Stop")), QStringLiteral("Stopp"));
    EXPECT_EQ(fixture.stored(QStringLiteral("Other"), QStringLiteral("Exit")),
              QString(999, QLatin1Char('x')));
  }
}

TEST(Translator, CheckTranslationsWithoutFlaggedEntriesOrCancelledChangesNothing) {
  struct Case {
    QByteArray file;
    bool shown;
  };
  // Two ways to change nothing: in the first file no entry is flagged, so the editor is given
  // none; in the second the entries are shown, but the fake's default result is a cancel. The edit
  // for Play is prepared in both and must not be stored.
  const Case cases[] = {{"[Other]\r\nPlay=Spielen\r\n", false}, {kFlaggedFile, true}};
  for (const Case& c : cases) {
    LanguageFixture fixture(kGerman, c.file);
    FakeEditor editor;
    editor.edits = {{QStringLiteral("Play"), QStringLiteral("Spielen")}};
    fixture.translator.CheckTranslations(editor);
    EXPECT_EQ(!editor.shown.empty(), c.shown);
    EXPECT_EQ(fixture.bytesOnDisk(), c.file);
  }
}

TEST(Translator, DownloadedFileReplacesTheLanguageFileOrTheOldOneStays) {
  struct Case {
    bool downloaded;
    QString expectedPlay;
  };
  const Case cases[] = {{true, QStringLiteral("Wiedergabe")}, {false, QStringLiteral("<<Play>>")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.downloaded);
    LanguageFixture fixture(kGerman, kFlaggedFile);
    const QString online = fixture.data.file(QStringLiteral("onlineLang.ini"));
    // In the second case the editor reports a download although no file is there. The translator
    // then logs that it cannot read it and goes on with the old entries.
    if (c.downloaded) writeFileBytes(online, "[VERSION]\r\nVERSION=8\r\n[MainForm]\r\nPlay=Wiedergabe\r\n");
    FakeEditor editor;
    editor.result = TranslationEditor::kOnlineFileDownloaded;
    Log::memory().clear();

    fixture.translator.CheckTranslations(editor);

    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("MainForm"), QStringLiteral("Play")),
              c.expectedPlay);
    // The downloaded file is still there after it has been taken over, so it is copied and not
    // moved.
    EXPECT_EQ(QFile::exists(online), c.downloaded);
    EXPECT_EQ(Log::memory().toText().contains(QStringLiteral("ERROR during translation! Unable to read")),
              !c.downloaded);
  }
}

TEST(Translator, OpenLanguageFileSelectsTheStoredLanguage) {
  struct Case {
    QStringList files;
    QString stored;
    QStringList expectedList;
    QString expectedFile;
  };
  // "Deutsch" finds deutsch.ini, as case is ignored. The unknown "Klingon" falls back to English.
  // An empty folder gives a list with English alone and a path to English.ini, which does not
  // exist yet. The names in the list are spelled as the files are.
  const Case cases[] = {
      {{QStringLiteral("deutsch.ini"), QStringLiteral("english.ini")},
       QStringLiteral("Deutsch"),
       {QStringLiteral("deutsch"), QStringLiteral("english")},
       QStringLiteral("deutsch.ini")},
      {{QStringLiteral("deutsch.ini"), QStringLiteral("english.ini")},
       QStringLiteral("Klingon"),
       {QStringLiteral("deutsch"), QStringLiteral("english")},
       QStringLiteral("english.ini")},
      {{}, QString(), {QStringLiteral("English")}, QStringLiteral("English.ini")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectedFile.toStdString());
    ScopedSettings settings;
    const QString folder = settings.data.file(QStringLiteral("languages"));
    QDir().mkpath(folder);
    for (const QString& name : c.files) writeFileBytes(folder + QLatin1Char('/') + name, "[Other]\r\n");
    // With an empty name nothing is written, so that case runs without a stored language.
    if (!c.stored.isEmpty()) {
      TPropertyStorage::WriteString(QStringLiteral("SettingsForm"), QStringLiteral("Language"), c.stored);
    }
    Translator translator;
    Log::memory().clear();
    translator.OpenLanguageFile();
    EXPECT_EQ(translator.Languages(), c.expectedList);
    EXPECT_EQ(translator.Path(), folder + QLatin1Char('/') + c.expectedFile);
    EXPECT_TRUE(Log::memory().toText().contains(
        QStringLiteral("Main: Loading translation file <%1>").arg(translator.Path())));
    // English is recognised in any case, so its texts are written plainly.
    if (translator.SelectedLanguageName().compare(QStringLiteral("english"), Qt::CaseInsensitive) == 0) {
      EXPECT_EQ(translator.Translate(QStringLiteral("Settings")), QStringLiteral("Settings"));
    }
  }
}

// A language file reads alike however its lines end and whichever mark it
// has; what it lacks is added, and it is written back as UTF-8.
TEST(Translator, EveryLineEndAndByteOrderMarkOfTheLanguageFileReadsAlike) {
  // The note sign U+266B is not in Latin-1, so a file read in the wrong encoding would show up in
  // the translation of Play.
  const QStringList lines = {QStringLiteral("[MainForm]"), QStringLiteral("Play=Spielen \u266b"),
                             QStringLiteral("[Other]"), QStringLiteral("Stop=Anhalten")};
  for (const TextFileForm& form : TextFileForms(lines)) {
    SCOPED_TRACE(form.name.constData());
    LanguageFixture fixture(kGerman, form.bytes);
    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("MainForm"), QStringLiteral("Play")),
              QStringLiteral("Spielen \u266b"));
    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("Stop")), QStringLiteral("Anhalten"));
    // A missing text is needed to force a save. The checks after it read the file as it was
    // written back, and so show that Play survived the change of encoding.
    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("New text")), QStringLiteral("<<New text>>"));
    EXPECT_EQ(fixture.stored(QStringLiteral("MainForm"), QStringLiteral("Play")),
              QStringLiteral("Spielen \u266b"));
    EXPECT_EQ(fixture.stored(QStringLiteral("Other"), QStringLiteral("New text")),
              QStringLiteral("<<New text>>"));
  }
}

// A language file of binary data or of UTF-16 without its mark cannot be
// read: it is never written over, however many texts are missing.
TEST(Translator, ALanguageFileThatCannotBeReadIsKeptByteForByte) {
  QByteArray binary(2048, Qt::Uninitialized);
  // Computed instead of random, so each run tests the same bytes: 0, 138, 25 and so on, with
  // values up to 250.
  for (int i = 0; i < binary.size(); ++i) binary[i] = char((i * 7919) % 251);
  // The last case shows that one line without an equals sign is enough to make the whole file
  // count as unreadable, although the lines before it are in order.
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"UTF-16 without BOM", Utf16WithoutBom({QStringLiteral("[Other]"), QStringLiteral("Stop=Anhalten")})},
      {"binary", binary},
      {"a line that is no translation", "[Other]\r\nStop=Anhalten\r\njust words\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the fixture is built, as its constructor opens the file and the read error
    // may be logged there already.
    Log::memory().clear();
    LanguageFixture fixture(kGerman, c.bytes);
    EXPECT_EQ(fixture.translator.Translate(QStringLiteral("New text")), QStringLiteral("<<New text>>"));
    QWidget window;
    window.setObjectName(QStringLiteral("SomeForm"));
    auto* label = new QLabel(QStringLiteral("A label"), &window);
    // Both ways of adding texts are tried, a single lookup and a whole window. The operator sees
    // flagged texts as usual although they cannot be saved.
    fixture.translator.TranslateContainer(&window);
    EXPECT_EQ(label->text(), QStringLiteral("<<A label>>"));
    // The bytes are read after waiting for the saves, so one that was handed over in spite of the
    // failed read would show here as a difference.
    EXPECT_EQ(fixture.bytesOnDisk(), c.bytes);
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Unable to read <%1>").arg(fixture.path)));
  }
}
