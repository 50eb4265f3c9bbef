#pragma once
// Closes the translation editor with "Cancel" whenever it waits at start-up. A
// player started in a language other than English always finds texts waiting
// for a translation ("Add language" at least); tests of other things step past.

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

class TranslationEditorCanceller {
 public:
  TranslationEditorCanceller() {
    // Runs on every turn of the editor's own event loop; no waiting for time.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal->objectName() != QStringLiteral("TranslationForm")) return;
      if (auto* cancel = modal->findChild<QAbstractButton*>(QStringLiteral("cancelButton"))) cancel->click();
    });
    timer_.start();
  }
  // For the tests of the editor itself.
  void Stop() { timer_.stop(); }

 private:
  QTimer timer_;
};
