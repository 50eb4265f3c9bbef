#pragma once
// The captions of a dialog that is made once, possibly after the program
// translated its windows at start, and shown many times. They are kept in
// English as the form file has them and set through the translation each time
// the dialog opens, so such a dialog is translated too and a caption is never
// translated twice.

#include <QList>
#include <QPointer>
#include <QString>
#include <utility>

class QWidget;

class FormTexts {
 public:
  // Takes the texts the window's labels and buttons hold now; the window's
  // object name is the section of the language file.
  explicit FormTexts(QWidget* window);
  // The same for a part of a window, whose texts live in the window's section.
  FormTexts(QWidget* part, QString section);
  // Only these captions of the window: its other labels show what the window
  // is doing and keep their texts.
  FormTexts(QWidget* window, const QList<QWidget*>& captions);

  // Sets each caption to its translation.
  void Translate() const;

 private:
  QString section_;
  QList<std::pair<QPointer<QWidget>, QString>> captions_;
};
