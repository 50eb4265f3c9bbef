#pragma once
// Which keys a grab holds, apart from how a display takes them: each change of the wanted keys
// says which keys to let go and which to take. A key the display refused stays refused (and is
// not tried again) until it leaves the wanted keys.

#include <QString>
#include <QStringList>

class KeyGrabSet {
 public:
  struct Change {
    QStringList release;
    QStringList grab;
    bool isEmpty() const { return release.isEmpty() && grab.isEmpty(); }
  };

  // wanted: the keys to hold now; empty texts and repeats are ignored. The keys to take count as
  // held from here on, until Refused says otherwise.
  Change Update(const QStringList& wanted);
  void Refused(const QString& text);
  // Every key held, to let go of at the end; nothing is held or refused afterwards.
  QStringList TakeAll();
  const QStringList& Held() const { return held_; }

 private:
  QStringList held_;
  QStringList refused_;
};
