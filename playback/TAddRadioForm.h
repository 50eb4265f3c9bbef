#pragma once
// The dialog that adds an internet radio station to the favourites: a
// borderless window that stays on top, asking for the station's name and
// genre, with links to two radio directories where stations can be found.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QDialog>
#include <QImage>
#include <memory>

namespace Ui {
class TAddRadioForm;
}

class TAddRadioForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAddRadioForm(QWidget* owner = nullptr);
  ~TAddRadioForm() override;

  // Shows the dialog modally with station and genre in its edits. After OK
  // both hold the edited texts and the answer is true; every other way out
  // (Cancel, the close button, Esc, the player closing) leaves them as they were.
  bool Ask(QString& station, QString& genre);

 public slots:
  void SpeedButton1Click();  // "OK"
  void SpeedButton2Click();  // "Cancel", and the close button at the top right

 protected:
  void showEvent(QShowEvent* event) override;
  // Every way of closing passes here: the buttons, Esc, a reject from outside.
  void done(int result) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::unique_ptr<Ui::TAddRadioForm> ui_;
  QImage background_;
};
