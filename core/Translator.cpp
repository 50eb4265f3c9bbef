/*
 * Looks texts up in an ini file held in memory and adds those it lacks. The window walk ends in
 * translateObject, which passes widget texts to Translate; that filters and trims them and hands
 * the rest to lookUp, which reads or adds the entry and calls persist to queue the file's bytes on
 * the saver. One mutex guards the file, its path, the language list and the batch state; it is
 * recursive because methods that hold it call others that lock it again. Open has to come first
 * for anything to reach the disk, as persist does nothing without a path.
 */
#include "core/Translator.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

#include "core/FileSizeCaps.h"
#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "core/TranslationEditor.h"
#include "platform/files/RegularFile.h"
#include "platform/files/SavedFile.h"
#include "platform/log/Log.h"

namespace {

const QString kOther = QStringLiteral("Other");
const QString kMenus = QStringLiteral("Menus");
const QString kEnglish = QStringLiteral("English");
// Names both the section and the key under which the file's version number stands.
const QString kVersion = QStringLiteral("VERSION");
const QString kErrorPrefix = QStringLiteral("ERROR during translation! ");
// A translation editor row keeps at most this many characters of its value.
constexpr int kMaxEditedValue = 999;
// A touch button with this tag keeps its caption.
constexpr int kUntranslatedTag = 999;

// The ini file splits a line at its first "=" and skips lines starting with ";"
// or "[", so such texts cannot be stored as keys; they are shown untranslated.
bool storableKey(const QString& text) {
  // A "=" inside a key would move the split: "a=b" stored with the value "c" gives the line
  // "a=b=c", read back as key "a" with value "b=c".
  return !text.contains(QLatin1Char('=')) && !text.contains(QLatin1Char('\n')) &&
         !text.contains(QLatin1Char('\r')) && !text.startsWith(QLatin1Char(';')) &&
         !text.startsWith(QLatin1Char('['));
}

// Returns the first match, or -1 when there is none; callers use -1 as "not in the list".
int indexIgnoringCase(const QStringList& list, const QString& text) {
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list[i].compare(text, Qt::CaseInsensitive) == 0) return int(i);
  }
  return -1;
}

// Compares the exact class name, unlike qobject_cast: a derived class with its own Q_OBJECT does
// not match, so custom widgets are passed over unless translateObject finds them by object name.
bool isClass(const QObject* object, const char* name) {
  return qstrcmp(object->metaObject()->className(), name) == 0;
}

}  // namespace

std::atomic<Translator*> Translator::instance_{nullptr};

Translator::Translator() { instance_ = this; }

// Clears the program's translator only if it is still this one. With A made first and B second,
// destroying A leaves B in place; destroying B leaves none, even while A lives.
Translator::~Translator() {
  Translator* self = this;
  instance_.compare_exchange_strong(self, nullptr);
}

Translator* Translator::Instance() { return instance_; }

void Translator::OpenLanguageFile() {
  const QString folder = DATADIR + QStringLiteral("/languages");
  QStringList names = QDir(folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
  // Drops the four characters of ".ini", so "German.ini" is listed as "German"; the same ending is
  // put back when the path is built.
  for (QString& name : names) name.chop(4);
  const QString stored =
      TPropertyStorage::Instance()
          ? TPropertyStorage::ReadString(QStringLiteral("SettingsForm"), QStringLiteral("Language"), kEnglish)
          : kEnglish;
  int selected = indexIgnoringCase(names, stored);
  // An unknown stored language falls back to English. If the folder has no English file either,
  // the name is added to the list, so selected is a valid index for names[selected] below.
  if (selected < 0) selected = indexIgnoringCase(names, kEnglish);
  if (selected < 0) {
    names << kEnglish;
    selected = int(names.size()) - 1;
  }
  SetLanguages(names, selected);
  // The folder may not exist on a first start; it is made now so that a later save has somewhere
  // to go.
  QDir().mkpath(folder);
  const QString path = folder + QLatin1Char('/') + names[selected] + QStringLiteral(".ini");
  Log::message(QStringLiteral("Main: Loading translation file <%1>").arg(path));
  Open(path);
}

// Holds the lock from the wait to the end of the load, so no other thread can look up a text or
// queue a save while path, flags and content belong to different files.
void Translator::Open(const QString& path) {
  std::lock_guard lock(mutex_);
  // The file read must be the one last handed to the saver.
  saver_.WaitUntilSaved();
  path_ = path;
  unsaved_ = false;
  refused_ = false;
  if (!file_.load(path, FileSizeCaps::kLanguage)) {
    // A failed load has two meanings: with a refusal text the file is there but must not be
    // overwritten, without one there is nothing to protect and new entries may create it.
    refused_ = !file_.loadRefusal().isEmpty();
    if (refused_) Log::error(kErrorPrefix + file_.loadRefusal() + QStringLiteral(" - kept as it is"));
    file_.setEncoding(TextEncoding::Utf8);
  } else if (file_.damage() == IniDocument::Damage::Junk) {
    // Binary data or UTF-16 without its mark: written back, the translations
    // that could not be read would be lost.
    refused_ = true;
    Log::error(kErrorPrefix + QStringLiteral("Unable to read <%1>: line %2 is no translation - kept as it is")
                                  .arg(path)
                                  .arg(file_.junkLine()));
  }
}

QString Translator::Path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

void Translator::SetLanguages(const QStringList& names, int selected) {
  std::lock_guard lock(mutex_);
  languages_ = names;
  selectedLanguage_ = selected;
  // Forgets the cached place of English, which belonged to the old list; lookUp finds it again
  // when it next needs it.
  englishIndex_ = -1;
}

QStringList Translator::Languages() const {
  std::lock_guard lock(mutex_);
  return languages_;
}

int Translator::SelectedLanguage() const {
  std::lock_guard lock(mutex_);
  return selectedLanguage_;
}

QString Translator::SelectedLanguageName() const {
  std::lock_guard lock(mutex_);
  // QStringList::value gives an empty string for an index outside the list, such as the initial
  // -1.
  return languages_.value(selectedLanguage_);
}

QString Translator::Translate(const QString& text) { return Translate(kOther, text); }

QString Translator::Translate(const QString& section, const QString& text) {
  // Single characters, "0" and empty strings come back as they are and are not added to the file;
  // nor is anything looked up once the program is closing.
  if (text == QStringLiteral("0") || text.size() < 2 || ApplicationClosing) return text;
  // Blanks around a text would be lost in the file: translate the text between them.
  qsizetype start = 0;
  qsizetype end = text.size();
  while (start < end && text[start].isSpace()) ++start;
  while (end > start && text[end - 1].isSpace()) --end;
  if (start > 0 || end < text.size()) {
    // For " Play " start is 1 and end is 5, so "Play" is translated and the two blanks are put
    // back around it. The inner call gets a text without outer blanks and so does not come here
    // again. A text of blanks alone leaves an empty core and is returned unchanged.
    const QString core = text.mid(start, end - start);
    if (core.size() < 2) return text;
    return text.left(start) + Translate(section, core) + text.mid(end);
  }
  if (!storableKey(text)) return text;
  return lookUp(section, text);
}

// Reads and adds under one lock, so two threads that meet the same new text cannot both add it. An
// entry with an empty value counts as missing and is filled in again.
QString Translator::lookUp(const QString& section, const QString& key) {
  std::lock_guard lock(mutex_);
  QString value = file_.value(section, key).value_or(QString());
  if (!value.isEmpty()) return value;
  if (englishIndex_ == -1) englishIndex_ = indexIgnoringCase(languages_, kEnglish);
  // With German selected, a missing "Play" is stored and shown as "<<Play>>"; with English
  // selected it is stored as "Play". Before a list is set both indexes are -1, so they are equal
  // and the text stays unflagged.
  value = selectedLanguage_ == englishIndex_ ? key : QStringLiteral("<<") + key + QStringLiteral(">>");
  file_.writeString(section, key, value);
  persist();
  return value;
}

// Expects mutex_ to be held by the caller. Inside a batch it only notes that there is something to
// save; endBatch calls it again once the depth is back at 0.
void Translator::persist() {
  if (batchDepth_ > 0) {
    unsaved_ = true;
    return;
  }
  unsaved_ = false;
  // Entries added to a refused file still serve lookups in memory, but they are not written.
  if (path_.isEmpty() || refused_) return;
  saver_.Save(path_, file_.fileBytes(),
              QStringLiteral("ERROR during translation! Unable to write <%1> - ").arg(path_) +
                  SavedFile::FailureText(path_, QString()));
}

// Does not take mutex_, so other threads can go on translating while the caller waits for the
// disk.
bool Translator::WaitUntilSaved(QDeadlineTimer deadline) { return saver_.WaitUntilSaved(deadline); }

// A window has many texts: its new entries are saved once, when it is done.
void Translator::beginBatch() {
  std::lock_guard lock(mutex_);
  ++batchDepth_;
}

void Translator::endBatch() {
  std::lock_guard lock(mutex_);
  // Batches nest, and only the outermost end saves, and only if something was added. The depth is
  // shared by all threads, so a text added by a worker meanwhile is saved with the batch too.
  if (--batchDepth_ == 0 && unsaved_) persist();
}

void Translator::TranslateContainer(QWidget* container) {
  Log::MethodScope scope(QStringLiteral("TranslateContainer"));
  const QString section = container->objectName();
  Log::message(QStringLiteral("Translating <%1>").arg(section));
  if (section.isEmpty()) {
    // Its texts would land in a section without a name, shared by every such window.
    Log::error(kErrorPrefix +
               QStringLiteral("A window of class %1 has no name").arg(container->metaObject()->className()));
    return;
  }
  beginBatch();
  // Objects already handled, or left to their parent menu. A second pass would look up the
  // translated text as if it were an English key and add it to the file.
  QSet<const QObject*> done;
  // A sub-menu is translated as the second level of its menu, never on its own.
  for (const QMenu* menu : container->findChildren<QMenu*>()) {
    for (const QAction* action : menu->actions()) {
      if (action->menu()) done.insert(action->menu());
    }
  }
  // findChildren lists a parent before its children, so a group can mark its buttons as done
  // before the loop reaches them. The container itself is not in the list, so its own title is
  // left alone.
  for (QObject* child : container->findChildren<QObject*>()) {
    if (!done.contains(child)) translateObject(child, section, done);
  }
  endBatch();
}

// Picks the branch by exact class first and by object name after that, so a name test is reached
// only by objects whose class has no branch of its own. An object that fits none is just marked as
// done.
void Translator::translateObject(QObject* object, const QString& section, QSet<const QObject*>& done) {
  const auto tr = [this, &section](const QString& text) { return Translate(section, text); };
  done.insert(object);
  if (isClass(object, "QLabel")) {
    auto* label = static_cast<QLabel*>(object);
    label->setText(tr(label->text()));
    label->setToolTip(tr(label->toolTip()));
  } else if (isClass(object, "QPushButton") || isClass(object, "QToolButton") ||
             isClass(object, "QRadioButton") || isClass(object, "QCheckBox")) {
    auto* button = static_cast<QAbstractButton*>(object);
    if (button->property("Tag").toInt() != kUntranslatedTag) button->setText(tr(button->text()));
    button->setToolTip(tr(button->toolTip()));
  } else if (isClass(object, "QSpinBox") || isClass(object, "QDoubleSpinBox")) {
    auto* spin = static_cast<QWidget*>(object);
    spin->setToolTip(tr(spin->toolTip()));
  } else if (isClass(object, "QProgressBar")) {
    auto* bar = static_cast<QProgressBar*>(object);
    bar->setFormat(tr(bar->format()));
  } else if (isClass(object, "QMenu")) {
    for (QAction* action : static_cast<QMenu*>(object)->actions()) {
      action->setText(Translate(kMenus, action->text()));
      if (!action->menu()) continue;
      for (QAction* subAction : action->menu()->actions())
        subAction->setText(Translate(kMenus, subAction->text()));
    }
  } else if (isClass(object, "QTreeWidget")) {
    QTreeWidgetItem* header = static_cast<QTreeWidget*>(object)->headerItem();
    for (int column = 0; column < header->columnCount(); ++column) {
      header->setText(column, Translate(kOther, header->text(column)));
    }
  } else if (isClass(object, "QTableWidget")) {
    auto* table = static_cast<QTableWidget*>(object);
    for (int column = 0; column < table->columnCount(); ++column) {
      // A column without a header item of its own yields null here and is skipped.
      if (QTableWidgetItem* item = table->horizontalHeaderItem(column)) {
        item->setText(Translate(kOther, item->text()));
      }
    }
  } else if (isClass(object, "QTabWidget")) {
    auto* tabs = static_cast<QTabWidget*>(object);
    for (int page = 0; page < tabs->count(); ++page) tabs->setTabText(page, tr(tabs->tabText(page)));
  } else if (object->objectName() == QStringLiteral("ID3RadioGroup")) {
    if (auto* combo = qobject_cast<QComboBox*>(object)) {
      for (int item = 0; item < combo->count(); ++item) combo->setItemText(item, tr(combo->itemText(item)));
    } else {
      // A group of radio buttons: its buttons are its items.
      for (QAbstractButton* button : object->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        button->setText(tr(button->text()));
        done.insert(button);
      }
    }
  } else if (object->objectName() == QStringLiteral("propertyListBox")) {
    // The named object may be the model itself or a view that shows it.
    auto* options = qobject_cast<TOptionListModel*>(object);
    if (!options) {
      if (auto* view = qobject_cast<QAbstractItemView*>(object))
        options = qobject_cast<TOptionListModel*>(view->model());
    }
    // The object was put into done on entry, so a model that is the object itself has to be let
    // through explicitly. A model reached through a view is translated only if it was not met
    // before.
    if (options && (options == object || !done.contains(options))) {
      done.insert(options);
      options->TranslateRows(tr);
    }
  }
}

void Translator::TranslateAll(const QList<const QWidget*>& skip) {
  // The application's windows: parentless, named, and no stray pop-up menu.
  QList<QWidget*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (!widget->parentWidget() && !widget->objectName().isEmpty() && !qobject_cast<QMenu*>(widget)) {
      windows << widget;
    }
  }
  TranslateAll(windows, skip);
}

// Runs one batch per window, so the file is queued at most once for each window by this walk.
void Translator::TranslateAll(const QList<QWidget*>& windows, const QList<const QWidget*>& skip) {
  Log::MethodScope scope(QStringLiteral("TranslateAll"));
  for (QWidget* window : windows) {
    if (!skip.contains(window)) TranslateContainer(window);
  }
}

void Translator::CheckTranslations(TranslationEditor& editor) {
  Log::MethodScope scope(QStringLiteral("CheckTranslations"));
  editor.ClearEntries();
  std::vector<TranslationEntry> flagged;
  int version = 0;
  {
    std::lock_guard lock(mutex_);
    for (const QString& section : file_.sections()) {
      for (const QString& key : file_.keys(section)) {
        const QString value = file_.value(section, key).value_or(QString());
        // Joining key and value turns the test into "the value begins with <<": "Play=<<Play>>"
        // matches, "Play=a <<b" does not. A value holding "=<<" further in matches as well.
        if ((key + QLatin1Char('=') + value).contains(QStringLiteral("=<<"))) {
          flagged.push_back({section, key, value});
        }
      }
    }
    version = file_.readInteger(kVersion, kVersion, 0);
  }
  if (!flagged.empty()) {
    editor.SetEntries(flagged);
    editor.SetColumnTitles(kEnglish, SelectedLanguageName());
    editor.SetLanguageVersion(version);
    // The lock is not held while the editor is open: worker threads keep translating.
    const int result = editor.ShowModal();
    // Cancelling, or a result not named here, leaves the file as it was.
    if (result == TranslationEditor::kOnlineFileDownloaded) {
      replaceWithOnlineFile();
    } else if (result == TranslationEditor::kSaved || result == TranslationEditor::kSavedToShare) {
      std::lock_guard lock(mutex_);
      // In the batch each persist only sets the unsaved mark, so all edits go to the saver as one
      // save; if every entry was skipped, nothing is saved.
      beginBatch();
      for (const TranslationEntry& entry : editor.Entries()) {
        if (entry.key.isEmpty()) continue;
        file_.writeString(entry.section, entry.key, entry.value.left(kMaxEditedValue));
        persist();
      }
      endBatch();
      // Saved by the user's own choice: the file holds the edits when the editor is done.
      saver_.WaitUntilSaved();
    }
  }
  editor.ClearEntries();
}

void Translator::replaceWithOnlineFile() {
  const QString online = DATADIR + QStringLiteral("/onlineLang.ini");
  // Held to the end so that no worker can queue a save of the old content between the wait and the
  // copy.
  std::lock_guard lock(mutex_);
  // A save still queued would land over the downloaded file.
  saver_.WaitUntilSaved();
  const RegularFile::Result source = RegularFile::Read(online, FileSizeCaps::kLanguage);
  if (!source.read()) {
    Log::error(kErrorPrefix + RegularFile::RefusalText(online, source));
    return;
  }
  // A failed copy keeps the old file.
  QString reason;
  // Writes directly and not through persist, so a downloaded file can also take the place of one
  // that was refused.
  if (!SavedFile::Save(path_, source.bytes, &reason)) {
    Log::error(kErrorPrefix + SavedFile::FailureText(path_, reason));
    return;
  }
  // Loads the new content and works out anew whether the file may be written; until then lookups
  // would still use the old texts.
  Open(path_);
}

QString Translate(const QString& text) {
  Translator* translator = Translator::Instance();
  return translator ? translator->Translate(text) : text;
}

QString Translate(const QString& section, const QString& text) {
  Translator* translator = Translator::Instance();
  return translator ? translator->Translate(section, text) : text;
}
