/*
 * Works out which key texts to release and which to take, leaving the taking itself to the caller,
 * who reports each failure through Refused.
 */
#include "platform/keygrab/KeyGrabSet.h"

KeyGrabSet::Change KeyGrabSet::Update(const QStringList& wanted) {
  QStringList keys;
  for (const QString& text : wanted) {
    if (!text.isEmpty() && !keys.contains(text)) keys << text;
  }
  Change change;
  for (const QString& text : held_) {
    if (!keys.contains(text)) change.release << text;
  }
  for (const QString& text : change.release) held_.removeAll(text);
  // A refused key that left the wanted keys is tried again when it comes back.
  refused_.removeIf([&keys](const QString& text) { return !keys.contains(text); });
  for (const QString& text : keys) {
    if (held_.contains(text) || refused_.contains(text)) continue;
    change.grab << text;
    // Counted as held before the caller has tried it, so a failed grab must be reported through
    // Refused or it stays in Held.
    held_ << text;
  }
  return change;
}

void KeyGrabSet::Refused(const QString& text) {
  held_.removeAll(text);
  if (!refused_.contains(text)) refused_ << text;
}

QStringList KeyGrabSet::TakeAll() {
  QStringList all;
  all.swap(held_);
  // With the refusals forgotten, the next Update offers every wanted key again.
  refused_.clear();
  return all;
}
