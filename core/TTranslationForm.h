#pragma once
// The translation editor: shows the entries of the current language file that
// still wait for a translation, lets the operator type them, and can fetch a
// newer copy of the language file from the language server. The translation
// check fills it and shows it once, at start-up. A borderless window, centred on
// the main window; never translated itself.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/OnlineLanguageCheck.h"
#include "core/TranslationEditor.h"

namespace Ui {
class TTranslationForm;
}

class TTranslationForm : public QDialog, public TranslationEditor {
  Q_OBJECT
 public:
  explicit TTranslationForm(QWidget* owner = nullptr);
  ~TTranslationForm() override;

  void ClearEntries() override;
  void SetEntries(const std::vector<TranslationEntry>& entries) override;
  std::vector<TranslationEntry> Entries() const override;
  void SetColumnTitles(const QString& english, const QString& language) override;
  void SetLanguageVersion(int version) override;
  int ShowModal() override;

  // How the editor was last closed (see TranslationEditor::Result).
  int ResultCode() const { return resultCode_; }
  // The online check, for those who wait for its end.
  const OnlineLanguageCheck& OnlineCheck() const { return *onlineCheck_; }

 public slots:
  void cancelButtonClick();
  void CloseButtonClick();
  void saveButtonClick();
  void helpButtonClick();
  void onlineButtonClick();

 protected:
  void reject() override;

 private:
  void onlineCheckFinished(OnlineLanguageCheck::Outcome outcome);
  void closeWith(int resultCode);
  void centreOnMainWindow();

  std::unique_ptr<Ui::TTranslationForm> ui_;
  OnlineLanguageCheck* onlineCheck_;
  // Each row's section, beside the key and value the table shows.
  std::vector<QString> rowSections_;
  int resultCode_ = kCancelled;
  int languageVersion_ = 0;
};
