/*
 * Fills the hooks with functions that open Qt dialogs. The folder picker, the plain name box and
 * the warning first ask MayAskNow and open nothing when it refuses. The functions outlive this
 * call, so they hold the parent and the name form through QPointer, which turns null once the
 * widget is destroyed.
 */
#include "library/MusicRootDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

#include "core/ShowMessageDialog.h"
#include "core/TPropertyStorage.h"
#include "library/TRootNameForm.h"

namespace {
const QString kSettingsFormSection = QStringLiteral("SettingsForm");
const QString kKey = QStringLiteral("RootsPath");
}  // namespace

void UseQtDialogs(MusicRootHooks& hooks, QWidget* parent, TRootNameForm* nameForm) {
  QPointer<QWidget> owner(parent);
  hooks.pickFolder = [owner] {
    if (!MayAskNow(QStringLiteral("Add a music root"))) return QString();
    // Starts in the home folder until a pick was stored; after "/media/Music" the stored folder is
    // "/media".
    const QString start = TPropertyStorage::ReadString(kSettingsFormSection, kKey, QDir::homePath());
    const QString folder =
        QFileDialog::getExistingDirectory(owner, QStringLiteral("Add a music root"), start);
    // The next pick starts beside this one.
    if (!folder.isEmpty())
      TPropertyStorage::WriteString(kSettingsFormSection, kKey, QFileInfo(folder).absolutePath());
    return folder;
  };
  if (nameForm) {
    QPointer<TRootNameForm> form(nameForm);
    hooks.askName = [form](const QString& folder, const QString& proposal) {
      // A form destroyed in the meantime answers "", like a question without an answer.
      return form ? form->AskName(folder, proposal) : QString();
    };
  } else {
    hooks.askName = [owner](const QString& folder, const QString& proposal) {
      if (!MayAskNow(QStringLiteral("Name the music-root for: ") + folder)) return QString();
      bool ok = false;
      const QString name =
          QInputDialog::getText(owner, QStringLiteral("Add a music root"),
                                QStringLiteral("Name the music-root for:") + QLatin1Char('\n') + folder,
                                QLineEdit::Normal, proposal, &ok);
      // Cancel and an empty box both come out as "".
      return ok ? name : QString();
    };
  }
  hooks.warn = [owner](const QString& title, const QString& text) {
    if (MayAskNow(title + QStringLiteral(": ") + text)) QMessageBox::warning(owner, title, text);
  };
}
