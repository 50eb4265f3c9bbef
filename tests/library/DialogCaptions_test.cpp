// The tag editor and the rename dialog are made when first needed, often after the program
// translated its windows at start: they show their captions translated all the same, and once
// only when they were there for that start.

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/Translator.h"
#include "library/TRenameFileForm.h"
#include "library/TTagEditorForm.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(DialogCaptions, ShownTranslatedOnceWhetherMadeBeforeOrAfterTheStart) {
  ScopedSettings settings;
  const QString path = settings.data.file(QStringLiteral("Deutsch.ini"));
  writeFileBytes(path, QStringLiteral("[TagEditorForm]\r\nArtist=Künstler\r\nCancel=Abbrechen\r\n"
                                      "[RenameFileForm]\r\nNew name:=Neuer Name:\r\n")
                           .toUtf8());
  Translator translator;
  translator.SetLanguages({QStringLiteral("Deutsch"), QStringLiteral("English")}, 0);
  translator.Open(path);
  for (bool translatedAtStart : {false, true}) {
    SCOPED_TRACE(translatedAtStart ? "made before the start" : "made after it");
    TTagEditorForm tagEditor;
    TRenameFileForm rename;
    if (translatedAtStart) translator.TranslateAll({&tagEditor, &rename}, {});
    tagEditor.show();
    rename.show();
    EXPECT_EQ(tagEditor.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Künstler"));
    EXPECT_EQ(tagEditor.findChild<QPushButton*>(QStringLiteral("cancelButton"))->text(),
              QStringLiteral("Abbrechen"));
    EXPECT_EQ(rename.findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Neuer Name:"));
    tagEditor.reject();
    rename.reject();
  }
}

}  // namespace
