#pragma once
// The settings store: the settings file held in memory for the whole run.
// A read of a missing key returns the default and writes it back, so after one
// run the file lists every setting the program asked for. The file is written
// when the store is created (only to convert it to UTF-8) and when it is deleted.
// A file that cannot be read is never replaced: one that is refused (not a
// regular file, over its size cap, unreadable) or that holds what is no ini
// text (binary data, UTF-16 without its byte-order mark, a line that is no
// key, section or comment) makes the constructor throw, so nothing is written
// and nothing resets the user's other files. One with keys before its first
// section is read, and kept as "TheQorvane.ini.bad" before it is rewritten.
// A failed write keeps the old file and is logged; the run goes on.
// Saves during the run go to a thread of their own (SaveInBackground), so the
// window's thread does not wait for the disk's sync; every other save and the
// exit's first wait for what is queued, so the file ends with the newest.

#include <QSize>
#include <QString>
#include <optional>

#include "core/BackgroundFileSaver.h"
#include "platform/ini/IniDocument.h"

class QWidget;

class TPropertyStorage {
 public:
  // Throws std::runtime_error when an existing file cannot be read whole.
  explicit TPropertyStorage(const QString& path);
  // Writes the file unless Close() did.
  ~TPropertyStorage();
  TPropertyStorage(const TPropertyStorage&) = delete;
  TPropertyStorage& operator=(const TPropertyStorage&) = delete;

  // The store the class-level operations use; set by the constructor.
  static TPropertyStorage* Instance();

  static QString ReadString(const QString& section, const QString& key, const QString& def);
  static int ReadInteger(const QString& section, const QString& key, int def);
  static float ReadFloat(const QString& section, const QString& key, float def);
  static bool ReadBool(const QString& section, const QString& key, bool def);

  static void WriteString(const QString& section, const QString& key, const QString& value);
  static void WriteInteger(const QString& section, const QString& key, int value);
  static void WriteFloat(const QString& section, const QString& key, float value);
  static void WriteBool(const QString& section, const QString& key, bool value);

  static void SaveFormPosition(const QWidget* form);
  // Default position: centred in a rectangle of the main window's size at the origin.
  // The window is put wholly inside the screen it is on; the stored values stay as they
  // were until the window is moved or resized.
  static void RestoreFormPosition(QWidget* form, bool positionOnly);
  static void RestoreFormPosition(QWidget* form, bool positionOnly, QSize mainFormSize);

  // Writes the document to the settings file now, through a temporary file,
  // once what was queued is saved; false (with the reason when asked) when
  // that failed.
  bool Save(QString* reason = nullptr);
  // Hands the document as it is now to the saver thread; a failure logs
  // failureLine followed by the reason.
  void SaveInBackground(const QString& failureLine);
  // True once every save handed over has ended. Whoever reads, moves or
  // removes the file waits for this first.
  bool WaitUntilSaved(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
  // The last write, at exit: the class-level operations stop using this store
  // and the destructor writes no more. It waits a bounded time for what is
  // queued. A failure is logged and said on standard error; returns false then.
  bool Close();
  const QString& Path() const { return path_; }
  // No store, or a settings reset is pending: writes are dropped.
  static bool WritesBlocked();
  const IniDocument& Document() const { return document_; }
  IniDocument& Document() { return document_; }

 private:
  static std::optional<QString> StoredValue(const QString& section, const QString& key);
  void refuseOrKeepDamagedFile(const QByteArray& bytes);
  bool save(QString* reason) const;

  QString path_;
  IniDocument document_;
  bool closed_ = false;
  // Last: destroyed first, it waits a bounded time for the saves still queued.
  BackgroundFileSaver saver_{
      QStringLiteral("Settings: The settings file was not saved within %1 ms - left to the end of the process")};
};
