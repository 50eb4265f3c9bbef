// The "More Options" page's language list: choosing a language restarts the
// player in it; "Add language" first makes the new language's file from the
// English one, every text flagged as still to be translated.

#include <QComboBox>
#include <exception>

#include "core/FileHelpers.h"
#include "core/LanguageNameAsker.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/Translator.h"
#include "core/UntranslatedLanguageFile.h"
#include "platform/log/Log.h"
#include "settings/OptionEffects.h"
#include "settings/OptionTargets.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {

const QString kLanguageSection = QStringLiteral("SettingsForm");
const QString kLanguage = QStringLiteral("Language");

QString FaultText(FileNameFault fault) {
  switch (fault) {
    case FileNameFault::None:
      break;
    case FileNameFault::Empty:
      return QStringLiteral("no name given");
    case FileNameFault::PathPart:
      return QStringLiteral("it holds \"/\", \"\\\" or \"..\"");
    case FileNameFault::ControlCharacter:
      return QStringLiteral("it holds a control character");
    case FileNameFault::LeadingDot:
      return QStringLiteral("it starts with \".\"");
  }
  return {};
}

}  // namespace

void TSettingsForm::languageComboBoxChange() {
  DisableControls();
  QComboBox* languages = ui_->languageComboBox;
  const int selected = languages->currentIndex();
  if (selected == languageIndexMemo_) {
    EnableControls();
    return;
  }
  const QString text = languages->itemText(selected);
  try {
    if (text == Translate(QStringLiteral("Add language"))) {
      if (!AddLanguage()) {
        // Nothing was made: the list shows the language in use again, so
        // "Add language" is never what the settings store.
        languages->setCurrentIndex(languageInUse_);
        EnableControls();
        return;
      }
    } else {
      TPropertyStorage::WriteString(kLanguageSection, kLanguage, text);
      languageInUse_ = selected;
    }
    RestartForLanguage();
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error during lang combo change. Error ") + QString::fromUtf8(error.what()));
    EnableControls();
  }
}

// Asks the name and makes its file; true once the new language is the chosen one.
bool TSettingsForm::AddLanguage() {
  LanguageNameAsker* asker = services_.languageNameAsker;
  if (!asker) {
    Log::error(QStringLiteral("Add language: no language dialog to ask the name"));
    return false;
  }
  const QString name = asker->AskLanguageName().trimmed();
  // The name becomes a file name in the data folder: it may not lead anywhere else.
  const FileNameFault fault = FindFileNameFault(name);
  if (fault != FileNameFault::None) {
    Log::message(QStringLiteral("Add language: name <") + name + QStringLiteral("> refused - ") +
                 FaultText(fault));
    return false;
  }
  const QString folder = DATADIR + QStringLiteral("/languages");
  QString englishProblem;
  QString failure;
  switch (UntranslatedLanguageFile::Create(folder, name, &englishProblem, &failure)) {
    case UntranslatedLanguageFile::Outcome::Created:
      Log::message(QStringLiteral("Add language: <") + name + QStringLiteral(".ini> made from english.ini"));
      if (!englishProblem.isEmpty())
        Log::error(QStringLiteral("Add language: ") + englishProblem +
                   QStringLiteral(" - the new language starts empty"));
      break;
    case UntranslatedLanguageFile::Outcome::AlreadyThere:
      Log::message(QStringLiteral("Add language: <") + name + QStringLiteral(".ini> exists - kept as it is"));
      break;
    case UntranslatedLanguageFile::Outcome::NotWritten:
      Log::error(QStringLiteral("Add language: ") + failure);
      return false;
  }
  EnableControls();
  SelectLanguageItem(name);
  return true;
}

// Selects the language's item, adding it in its sorted place (before "Add
// language", which stays last) when the list lacks it, and stores the choice.
void TSettingsForm::SelectLanguageItem(const QString& name) {
  QComboBox* languages = ui_->languageComboBox;
  int index = languages->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
  if (index < 0) {
    const int languageCount = qMax(0, languages->count() - 1);
    index = 0;
    while (index < languageCount && languages->itemText(index).compare(name, Qt::CaseInsensitive) < 0)
      ++index;
    languages->insertItem(index, name);
  }
  TPropertyStorage::WriteString(kLanguageSection, kLanguage, name);
  languages->setCurrentIndex(index);
  languageInUse_ = index;
}

// The language file is opened once, at start: the player starts again in the
// same window mode.
void TSettingsForm::RestartForLanguage() {
  OptionTargets* targets = effects_->Targets();
  const bool windowed = targets ? targets->Windowed() : RunsWindowedByCommandLine();
  restartCmd = OptionEffects::RestartCommand(APPDIR, windowed);
  Log::message(QStringLiteral("Settings: Restarting <%1>").arg(restartCmd));
  if (isVisible()) close();
  if (targets) {
    targets->CloseMainWindow();
  } else {
    Log::error(QStringLiteral("Language change: no main window to close"));
  }
}
