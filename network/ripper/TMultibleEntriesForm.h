#pragma once
// The chooser shown when freedb knows more than one disc for a CD.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>

#include "network/ripper/EntryChooser.h"

class QListWidget;
class QPushButton;

class TMultibleEntriesForm : public QDialog, public EntryChooser {
  Q_OBJECT
 public:
  explicit TMultibleEntriesForm(QWidget* owner = nullptr);
  ~TMultibleEntriesForm() override;

  int ChooseEntry(const QStringList& titles, bool offerInternet) override;
  bool TryInternet() const override { return tryInternet_; }

 public slots:
  // OK: closes and keeps the selection.
  void SpeedButton1Click();
  // Cancel and the close button: no choice, and no internet either.
  void SpeedButton2Click();
  void tryInternetButtonClick();

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way of closing passes here.
  void done(int result) override;
  // The window's close button and Escape are Cancel.
  void reject() override;

 private:
  QListWidget* entriesListBox_;
  QPushButton* tryInternetButton_;
  bool tryInternet_ = false;
};
