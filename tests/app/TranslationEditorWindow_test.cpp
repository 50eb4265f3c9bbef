// The translation editor as the main window shows it at start-up: a language
// file with texts still waiting for a translation offers them before the window
// is built, and what the operator saves is there for the next start, which then
// offers nothing.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QTableWidget>
#include <QTimer>

#include "core/FileSizeCaps.h"
#include "core/TTranslationForm.h"
#include "mainwindow/TMainForm.h"
#include "platform/ini/IniDocument.h"
#include "tests/app/MainWindowFixture.h"

namespace {

class TranslationEditorWindow : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    translationEditorCanceller.Stop();
    QDir().mkpath(settings.data.file(QStringLiteral("languages")));
    languageFile = settings.data.file(QStringLiteral("languages/English.ini"));
    writeFileBytes(languageFile, "[Other]\r\nPlay=<<Play>>\r\n");
  }

  // Builds the main window; while the editor shows, types the translation and saves.
  // Returns how many rows the editor offered (0: it never showed).
  int startAndSave(const QString& typed) {
    int offered = 0;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
      TTranslationForm* editor = GetFactory()->GetTranslationForm();
      if (!editor->isVisible()) return;
      auto* table = editor->findChild<QTableWidget*>(QStringLiteral("translationEditor"));
      offered = table->rowCount();
      table->item(0, 1)->setText(typed);
      editor->findChild<QAbstractButton*>(QStringLiteral("saveButton"))->click();
    });
    watch.start();
    {
      TMainForm form;
      watch.stop();
    }
    DeleteFactory();
    return offered;
  }

  QString storedPlay() const {
    IniDocument document;
    document.load(languageFile, FileSizeCaps::kLanguage);
    return document.value(QStringLiteral("Other"), QStringLiteral("Play")).value_or(QStringLiteral("(missing)"));
  }

  QString languageFile;
};

TEST_F(TranslationEditorWindow, FlaggedTextsAreOfferedAtConstructionAndSavedForTheNextStart) {
  EXPECT_EQ(startAndSave(QStringLiteral("Play now")), 1);
  EXPECT_EQ(storedPlay(), QStringLiteral("Play now"));
  EXPECT_EQ(startAndSave(QStringLiteral("unused")), 0) << "nothing waits for a translation any more";
  EXPECT_EQ(storedPlay(), QStringLiteral("Play now"));
}

}  // namespace
