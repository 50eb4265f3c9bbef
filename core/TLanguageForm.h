#pragma once
// The dialog that asks for the name of a new language: a borderless window
// that stays on top, shown modally by the settings dialog's "Add language".
// It keeps its last text: a cancel empties it, an OK leaves it for the next
// showing. It does not judge the name; the settings dialog does.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>

#include "core/LanguageNameAsker.h"

namespace Ui {
class TLanguageForm;
}

class TLanguageForm : public QDialog, public LanguageNameAsker {
  Q_OBJECT
 public:
  explicit TLanguageForm(QWidget* owner = nullptr);
  ~TLanguageForm() override;

  QString AskLanguageName() override;
  // The text of languageEdit as it stands.
  QString LanguageName() const;

 public slots:
  void okButtonClick();
  void SpeedButton1Click();  // "Cancel"
  void CloseButtonClick();   // the close picture at the top right

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  std::unique_ptr<Ui::TLanguageForm> ui_;
};
