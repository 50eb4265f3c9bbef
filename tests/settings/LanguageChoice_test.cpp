// The "More Options" page's language list: a chosen language restarts the
// player in it, and "Add language" first makes the new language's file from
// english.ini, refusing names that are no plain file name.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <memory>

#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "platform/ini/IniDocument.h"
#include "platform/log/Log.h"
#include "settings/TSettingsForm.h"
#include "tests/settings/FakeLanguageNameAsker.h"
#include "tests/settings/FakeOptionTargets.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Holds a version section in two letter cases, whose values are expected unchanged in a new
// language file, and two ordinary sections, whose values are expected between << and >>.
const QByteArray kEnglish =
    "[VERSION]\r\nVERSION=7\r\n[version]\r\nBuild=12\r\n"
    "[MainForm]\r\nPlay=Play\r\nQueue full=Queue full\r\n"
    "[Other]\r\nAdd language=Add language\r\n";

// The settings dialog over a data folder holding english.ini and Deutsch.ini,
// with the main window and the language dialog answered by doubles. The list
// is the main window's: the language files, then "Add language"; English in use.
struct LanguageRig {
  explicit LanguageRig(bool windowed = false) {
    FirstRun = false;
    APPDIR = QStringLiteral("/opt/qorvane");
    // The windowed state is given twice, here in the command line and below in the fake main
    // window, so that the two agree as they would in a running player.
    CommandLineArgs = windowed ? QStringLiteral("windowed") : QString();
    restartCmd.clear();
    QDir().mkpath(languagesFolder());
    writeFileBytes(languageFile(QStringLiteral("english")), kEnglish);
    writeFileBytes(languageFile(QStringLiteral("Deutsch")), "[VERSION]\r\nVERSION=3\r\n");
    SettingsFormServices services;
    // The form gets only the address of the asker. The rig keeps it, so a test can set the answer
    // and read the count after the form is built.
    services.languageNameAsker = &asker;
    form = std::make_unique<TSettingsForm>(nullptr, std::move(services));
    // Runs before the fake main window is handed over, so the initialisation cannot leave a line
    // in options.calls. The tests compare that list as a whole.
    form->PostInit();
    options.windowed = windowed;
    form->SetOptionTargets(&options);
    form->SetLanguageItems(
        {QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Add language")}, 1);
    // Drops what the set-up logged, so a test finds only the lines of its own choice.
    Log::memory().clear();
  }
  ~LanguageRig() {
    // The form lets go of the fake before it is destroyed, so its destructor has no main window to
    // call.
    form->SetOptionTargets(nullptr);
    form.reset();
  }

  QComboBox* languages() const { return form->findChild<QComboBox*>(QStringLiteral("languageComboBox")); }
  QStringList items() const {
    QStringList texts;
    for (int i = 0; i < languages()->count(); ++i) texts << languages()->itemText(i);
    return texts;
  }
  // As the operator's tap does: the list changes its selection, then reports the choice.
  void choose(const QString& text) {
    const int index = languages()->findText(text);
    // A failed assertion leaves only this function, not the calling test, which then goes on
    // without a choice having been made.
    ASSERT_GE(index, 0) << text.toStdString();
    languages()->setCurrentIndex(index);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the signal is
    // sent by hand. It also goes out when the index did not change, as for a tap on the language
    // in use.
    emit languages()->activated(index);
  }
  static QString languagesFolder() { return DATADIR + QStringLiteral("/languages"); }
  static QString languageFile(const QString& name) {
    return languagesFolder() + QLatin1Char('/') + name + QStringLiteral(".ini");
  }
  static QString storedLanguage() {
    return TPropertyStorage::ReadString(QStringLiteral("SettingsForm"), QStringLiteral("Language"), {});
  }
  static QStringList dataFolderEntries() {
    QStringList entries;
    // Both folders are listed because a name such as "../evil" would land one level above the
    // language files. Hidden entries are included, or a file made from ".hidden" would go unseen.
    for (const QString& dir : {DATADIR, languagesFolder()})
      entries << QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries;
  }

  ScopedProcessValues processValues;
  ScopedSettings settings;
  // The asker and the main window are declared before the form, which holds pointers to them, so
  // they outlive it.
  FakeLanguageNameAsker asker;
  FakeOptionTargets options;
  std::unique_ptr<TSettingsForm> form;
};

TEST(LanguageChoice, ANewLanguageIsMadeFromEnglishStoredSelectedAndThePlayerRestarts) {
  const struct {
    bool windowed;
    const char* restart;
  } cases[] = {{true, "/opt/qorvane/TheQorvane restart windowed"},
               {false, "/opt/qorvane/TheQorvane restart"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.restart);
    LanguageRig rig(c.windowed);
    // The blanks around the name must be dropped: the file looked for below is Esperanto.ini, and
    // the stored name has no blanks either.
    rig.asker.answer = QStringLiteral("  Esperanto ");
    rig.choose(QStringLiteral("Add language"));

    IniDocument made;
    ASSERT_TRUE(made.load(LanguageRig::languageFile(QStringLiteral("Esperanto")), 1 << 20));
    EXPECT_EQ(made.encoding(), TextEncoding::Utf8);
    // Version values are copied as they are, while the ordinary texts below are marked, so "Play"
    // becomes "<<Play>>" and shows as not yet translated.
    EXPECT_EQ(made.readString("VERSION", "VERSION", ""), "7");
    EXPECT_EQ(made.readString("version", "Build", ""), "12") << "the version section in any letter case";
    EXPECT_EQ(made.readString("MainForm", "Play", ""), "<<Play>>");
    EXPECT_EQ(made.readString("MainForm", "Queue full", ""), "<<Queue full>>");
    EXPECT_EQ(made.readString("Other", "Add language", ""), "<<Add language>>");

    EXPECT_EQ(LanguageRig::storedLanguage(), "Esperanto");
    // The new language goes in before "Add language", which stays the last item.
    EXPECT_EQ(rig.items(), (QStringList{"Deutsch", "English", "Esperanto", "Add language"}));
    EXPECT_EQ(rig.languages()->currentText(), "Esperanto");
    EXPECT_EQ(restartCmd, QString::fromLatin1(c.restart));
    EXPECT_EQ(rig.options.calls, QStringList{"CloseMainWindow"});
    EXPECT_TRUE(rig.languages()->isEnabled());
  }
}

TEST(LanguageChoice, AnExistingFileOfTheNameKeepsItsBytesAndIsChosen) {
  LanguageRig rig;
  const QByteArray own = "[MainForm]\r\nPlay=Spela mi\r\n";
  // The file exists but the list does not know it, as the items were set before it was written.
  // The choice must take the file as it is and not make it again from english.ini.
  writeFileBytes(LanguageRig::languageFile(QStringLiteral("Esperanto")), own);
  rig.asker.answer = QStringLiteral("Esperanto");
  rig.choose(QStringLiteral("Add language"));
  EXPECT_EQ(readFileBytes(LanguageRig::languageFile(QStringLiteral("Esperanto"))), own);
  EXPECT_EQ(LanguageRig::storedLanguage(), "Esperanto");
  EXPECT_EQ(rig.options.calls, QStringList{"CloseMainWindow"});

  // A name the list already holds is chosen, not added twice.
  LanguageRig again;
  again.asker.answer = QStringLiteral("Deutsch");
  again.choose(QStringLiteral("Add language"));
  EXPECT_EQ(readFileBytes(LanguageRig::languageFile(QStringLiteral("Deutsch"))),
            "[VERSION]\r\nVERSION=3\r\n");
  EXPECT_EQ(again.items(), (QStringList{"Deutsch", "English", "Add language"}));
  EXPECT_EQ(again.languages()->currentText(), "Deutsch");
  // The second rig emptied restartCmd when it was built, so a command found here comes from the
  // second choice.
  EXPECT_FALSE(restartCmd.isEmpty());
}

TEST(LanguageChoice, NamesThatAreNoPlainFileNameWriteNothingAndRestartNothing) {
  // Covers a step to the parent folder, a leading dot, control characters, nothing at all, blanks
  // that trim to nothing, and both kinds of slash. The backslash counts on every platform, even
  // where it could be part of a file name.
  const char* const names[] = {"../evil", ".hidden", "a\tb", "", "   ", "a/b", "a\\b", "..", "x\ny"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    LanguageRig rig;
    const QStringList before = LanguageRig::dataFolderEntries();
    // The settings are compared as raw bytes as well as by the stored language, so a write under
    // another key would be noticed too.
    const QByteArray settingsBefore = readFileBytes(rig.settings.iniPath());
    const QString storedBefore = LanguageRig::storedLanguage();
    rig.asker.answer = QString::fromLatin1(name);
    rig.choose(QStringLiteral("Add language"));

    // A refused name ends the attempt: the question is not put a second time.
    EXPECT_EQ(rig.asker.questions, 1);
    EXPECT_EQ(LanguageRig::dataFolderEntries(), before);
    EXPECT_FALSE(QFile::exists(DATADIR + QStringLiteral("/evil.ini")));
    EXPECT_EQ(readFileBytes(rig.settings.iniPath()), settingsBefore);
    EXPECT_EQ(LanguageRig::storedLanguage(), storedBefore);
    EXPECT_TRUE(restartCmd.isEmpty());
    EXPECT_TRUE(rig.options.calls.isEmpty());
    // Back on the language in use, so "Add language" is never stored on close.
    EXPECT_EQ(rig.languages()->currentText(), "English");
    EXPECT_TRUE(rig.languages()->isEnabled());
    EXPECT_TRUE(Log::memory().toText().contains(QStringLiteral("Add language: name <")))
        << "the refusal is logged";
  }
}

TEST(LanguageChoice, ChoosingAnyLanguageStoresItAndRestartsEvenTheOneInUse) {
  for (const char* language : {"Deutsch", "English"}) {
    SCOPED_TRACE(language);
    LanguageRig rig(true);
    rig.choose(QString::fromLatin1(language));
    // A language already in the list needs no name, so the dialog is not opened. English is the
    // one in use, and choosing it still stores and restarts.
    EXPECT_EQ(rig.asker.questions, 0);
    EXPECT_EQ(LanguageRig::storedLanguage(), QString::fromLatin1(language));
    EXPECT_EQ(restartCmd, "/opt/qorvane/TheQorvane restart windowed");
    EXPECT_EQ(rig.options.calls, QStringList{"CloseMainWindow"});
  }
}

TEST(LanguageChoice, TheAddItemIsKnownByItsTranslation) {
  LanguageRig rig;
  const QString german = LanguageRig::languageFile(QStringLiteral("Deutsch"));
  writeFileBytes(german, "[Other]\r\nAdd language=Sprache hinzuf\xc3\xbcgen\r\n");
  Translator translator;
  translator.SetLanguages({QStringLiteral("Deutsch")}, 0);
  translator.Open(german);
  rig.form->SetLanguageItems(
      {QStringLiteral("Deutsch"), QStringLiteral("English"), QStringLiteral("Sprache hinzuf\u00fcgen")}, 0);
  rig.asker.answer = QStringLiteral("Esperanto");
  rig.choose(QStringLiteral("Sprache hinzuf\u00fcgen"));
  EXPECT_EQ(rig.asker.questions, 1);
  EXPECT_TRUE(QFile::exists(LanguageRig::languageFile(QStringLiteral("Esperanto"))));
}

TEST(LanguageChoice, AFailureIsLoggedAndTheControlsComeBack) {
  LanguageRig rig;
  rig.asker.failure = QStringLiteral("no screen");
  rig.choose(QStringLiteral("Add language"));
  // The asker's exception must be caught inside the page, with its message placed after the fixed
  // text. Had it escaped, the test would fail before reaching the checks that the controls are
  // enabled again.
  EXPECT_TRUE(
      Log::memory().toText().contains(QStringLiteral("Error during lang combo change. Error no screen")));
  EXPECT_TRUE(restartCmd.isEmpty());
  EXPECT_TRUE(rig.languages()->isEnabled());
  EXPECT_TRUE(rig.form->findChild<QPushButton*>(QStringLiteral("resetSettingsButton"))->isEnabled());
}

}  // namespace
