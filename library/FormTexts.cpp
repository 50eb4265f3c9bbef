/*
 * Captures the current text of labels and buttons at construction, and Translate() later looks up
 * those stored texts rather than the displayed ones, so repeated calls are harmless.
 */
#include "library/FormTexts.h"

#include <QAbstractButton>
#include <QLabel>

#include "core/Translator.h"

FormTexts::FormTexts(QWidget* window) : FormTexts(window, window->objectName()) {}

FormTexts::FormTexts(QWidget* window, QString section) : section_(std::move(section)) {
  // findChildren searches all depths but sees only existing children, so the widgets must be
  // created first.
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) captions_.append({label, label->text()});
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty()) captions_.append({button, button->text()});
  }
}

FormTexts::FormTexts(QWidget* window, const QList<QWidget*>& captions) : section_(window->objectName()) {
  for (QWidget* widget : captions) {
    if (auto* label = qobject_cast<QLabel*>(widget)) captions_.append({label, label->text()});
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) captions_.append({button, button->text()});
  }
}

void FormTexts::Translate() const {
  // A widget destroyed since leaves a null QPointer; both casts then give null and it is skipped.
  for (const auto& [widget, english] : captions_) {
    // The :: is needed: the member Translate hides the global function.
    if (auto* label = qobject_cast<QLabel*>(widget.data())) label->setText(::Translate(section_, english));
    if (auto* button = qobject_cast<QAbstractButton*>(widget.data()))
      button->setText(::Translate(section_, english));
  }
}
