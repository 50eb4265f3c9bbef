#pragma once
// Translation of every text the player shows, through the current language
// file: an ini file keyed by the English texts, with a section per window,
// "Menus" for pop-up menu items and "Other" for texts built in code. A text the
// file lacks is added at once (flagged "<<text>>" unless English is chosen), so
// the file grows into the list of what remains to be translated. The file is
// saved on a thread of its own (see BackgroundFileSaver): the caller does not
// wait for the disk, and WaitUntilSaved tells when the file holds the texts.
// The main window owns the program's translator; Translate may be called from
// any thread, the other operations run on the GUI thread.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

#include "core/BackgroundFileSaver.h"
#include "platform/ini/IniDocument.h"

class QObject;
class QWidget;
class TranslationEditor;

class Translator {
 public:
  // The newest translator becomes the program's (see the free Translate below).
  Translator();
  ~Translator();
  Translator(const Translator&) = delete;
  Translator& operator=(const Translator&) = delete;

  static Translator* Instance();

  // Lists DATADIR/languages/*.ini as the language names, selects the stored
  // language ([SettingsForm] "Language", English when unknown) and opens its file.
  void OpenLanguageFile();
  // Opens one language file; a missing file starts empty.
  void Open(const QString& path);
  QString Path() const;

  // The language list and its selection (the settings dialog shows them).
  void SetLanguages(const QStringList& names, int selected);
  QStringList Languages() const;
  int SelectedLanguage() const;
  QString SelectedLanguageName() const;

  QString Translate(const QString& section, const QString& text);
  QString Translate(const QString& text);

  // Translates the texts of the widgets, menus and lists inside the window,
  // with the window's object name as section.
  void TranslateContainer(QWidget* container);
  // TranslateContainer for every parentless window of the application except those in skip.
  void TranslateAll(const QList<const QWidget*>& skip);
  void TranslateAll(const QList<QWidget*>& windows, const QList<const QWidget*>& skip);

  // Offers the flagged entries of the language file to the editor and stores
  // what it returns; a downloaded newer file replaces the language file.
  void CheckTranslations(TranslationEditor& editor);

  // True once the language file holds every text met so far (or its save failed).
  bool WaitUntilSaved(QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

 private:
  QString lookUp(const QString& section, const QString& key);
  void persist();
  void beginBatch();
  void endBatch();
  void replaceWithOnlineFile();
  void translateObject(QObject* object, const QString& section, QSet<const QObject*>& done);

  mutable std::recursive_mutex mutex_;
  QString path_;
  IniDocument file_;
  QStringList languages_;
  int selectedLanguage_ = -1;
  int englishIndex_ = -1;  // looked up the first time a missing entry is met
  int batchDepth_ = 0;     // while above 0, writes are saved when the batch ends
  bool unsaved_ = false;
  // The language file exists but was not read (not a regular file, too
  // large, or lines that are no ini text): it is never written over from
  // what was read.
  bool refused_ = false;
  // Last: destroyed first, it waits a bounded time for the saves still queued.
  BackgroundFileSaver saver_{QStringLiteral(
      "ERROR during translation! The language file was not saved within %1 ms - left to the end of the process")};

  static std::atomic<Translator*> instance_;
};

// The program's translation of a text (section "Other" in the one-argument
// form); the text itself while no translator exists.
QString Translate(const QString& text);
QString Translate(const QString& section, const QString& text);
