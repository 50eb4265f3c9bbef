#pragma once
// Saves the language file on a thread of its own. A text met for the first
// time grows the file, and a save ends with a disk sync that takes tens of
// milliseconds on a busy disk: the thread that met the text (mostly the
// window's) only hands the new content over. Content handed over while a save
// runs replaces what still waits, so the file always ends with the newest.
//
// Threads: Save and WaitUntilSaved from any thread. A failed save is logged
// here as the translator logs it. The destructor waits a bounded time for
// what is still queued; a save still running then is left to finish on its
// own (it writes a temporary file, so the old file is never half written).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>

class LanguageFileSaver {
 public:
  LanguageFileSaver();
  ~LanguageFileSaver();
  LanguageFileSaver(const LanguageFileSaver&) = delete;
  LanguageFileSaver& operator=(const LanguageFileSaver&) = delete;

  // Queues bytes to become the file at path.
  void Save(const QString& path, const QByteArray& bytes);
  // True once everything handed over so far has been saved (or has failed).
  bool WaitUntilSaved(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

  struct State;

 private:
  std::shared_ptr<State> state_;
};
