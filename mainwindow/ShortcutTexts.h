#pragma once
// The keyboard commands: the texts of section [ShortCuts], one per command,
// in the order the key handler compares them.

#include <QList>
#include <QString>

class ShortcutTexts {
 public:
  struct Key {
    const char* name;
    const char* defaultText;
  };
  // Every key of [ShortCuts] with its default, in order.
  static const QList<Key>& Keys();

  // Reads every key, storing the defaults of missing ones.
  void Read();
  void Write() const;
  // The text of a key ("Ctrl+H"); empty for a name that is not a key.
  QString Text(const QString& name) const;
  int Count() const { return int(texts_.size()); }

 private:
  QList<QString> texts_;
};
