/*
 * Keeps the option rows and answers for them by row number or by caption, with one lock around
 * each access. Lookups by caption go through captionRows_, which TranslateRows fills, so a
 * designed option cannot be found or set by its caption before that. Changes to rows are signalled
 * after the lock is released. The check states of all rows but the buttons' are loaded from the
 * settings store and saved to it.
 */
#include "core/TOptionListModel.h"

#include <QMetaObject>
#include <QThread>
#include <algorithm>

#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"

namespace {
const QString kLevelMark = QStringLiteral("____");
const QString kPropertyList = QStringLiteral("PropertyList");
const QString kStateSuffix = QStringLiteral("_On");
}  // namespace

std::atomic<TOptionListModel*> TOptionListModel::current_{nullptr};

TOptionListModel::TOptionListModel(const QStringList& rowCaptions, QObject* parent)
    : QAbstractListModel(parent) {
  rows_.reserve(size_t(rowCaptions.size()));
  for (const QString& caption : rowCaptions) {
    // The text starts as the caption itself, underscores included, until TranslateRows replaces
    // it.
    rows_.push_back(Row{caption, caption, false, true, !caption.contains(kLevelMark)});
  }
  current_ = this;
}

TOptionListModel::~TOptionListModel() {
  TOptionListModel* self = this;
  // Clears the pointer only while it still names this model; if a newer model has taken its place,
  // the exchange fails and that one stays current.
  current_.compare_exchange_strong(self, nullptr);
}

TOptionListModel* TOptionListModel::Current() { return current_; }

int TOptionListModel::rowCount(const QModelIndex& parent) const {
  // The rows of a flat list have no children, so a valid parent has a count of 0.
  if (parent.isValid()) return 0;
  std::lock_guard lock(mutex_);
  return int(rows_.size());
}

QVariant TOptionListModel::data(const QModelIndex& index, int role) const {
  std::lock_guard lock(mutex_);
  if (!index.isValid() || index.row() >= int(rows_.size())) return {};
  const Row& row = rows_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return row.text;
    case Qt::CheckStateRole:
      // With no value for the check state, views draw no check box beside a header.
      return row.header ? QVariant() : QVariant(row.checked ? Qt::Checked : Qt::Unchecked);
    case HeaderRole:
      return row.header;
    case CaptionRole:
      return row.caption;
    default:
      return {};
  }
}

bool TOptionListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
  // The row is selected before clickCheck is emitted, because the signal carries no row and its
  // receiver has to go by the selected one.
  setSelectedRow(index.row());
  setRowChecked(index.row(), value.toInt() == Qt::Checked);
  emit clickCheck();
  return true;
}

Qt::ItemFlags TOptionListModel::flags(const QModelIndex& index) const {
  std::lock_guard lock(mutex_);
  if (!index.isValid() || index.row() >= int(rows_.size())) return Qt::NoItemFlags;
  const Row& row = rows_[size_t(index.row())];
  // Enabled but not selectable or checkable: a header is not greyed, yet cannot be picked or
  // ticked.
  if (row.header) return Qt::ItemIsEnabled;
  Qt::ItemFlags result = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  if (row.enabled) result |= Qt::ItemIsEnabled;
  return result;
}

// The caller holds mutex_ and keeps it while it uses the number, as an insert or removal could
// otherwise shift the rows in between.
int TOptionListModel::findPropertyLocked(const QString& key) const {
  if (captionRows_.isEmpty()) return -1;
  const auto it = captionRows_.constFind(fold(key));
  if (it == captionRows_.cend()) {
    Log::error(QStringLiteral("ERROR: Property <%1> not found!").arg(key));
    return -1;
  }
  return *it;
}

int TOptionListModel::FindProperty(const QString& key) const {
  std::lock_guard lock(mutex_);
  return findPropertyLocked(key);
}

bool TOptionListModel::isPropertyOn(const QString& key) const {
  std::lock_guard lock(mutex_);
  const int row = findPropertyLocked(key);
  if (row < 0) {
    Log::error(QStringLiteral("ERROR in isPropertyOn(%1). Property not found! Returning false").arg(key));
    return false;
  }
  return rows_[size_t(row)].checked;
}

bool TOptionListModel::isPropertyEnabled(const QString& key) const {
  std::lock_guard lock(mutex_);
  const int row = findPropertyLocked(key);
  if (row < 0) {
    Log::error(QStringLiteral("ERROR in isPropertyEnabled(%1). Property not found! Returning false").arg(key));
    return false;
  }
  return rows_[size_t(row)].enabled;
}

void TOptionListModel::setProperty(const QString& key, bool on) {
  // The effect handler works on windows, which live on the GUI thread.
  if (QThread::currentThread() != thread()) {
    // The calling thread waits until the model's thread has run the call, effect handler included.
    // That thread must be running its event loop, and the caller must hold no lock it may want, or
    // both wait forever.
    QMetaObject::invokeMethod(this, [this, key, on] { setProperty(key, on); }, Qt::BlockingQueuedConnection);
    return;
  }
  const int row = FindProperty(key);
  if (row < 0) return;
  setSelectedRow(row);
  setRowChecked(row, on);
  emit clickCheck();
}

void TOptionListModel::setProperty(const QString& key, bool on, bool enabled) {
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(
        this, [this, key, on, enabled] { setProperty(key, on, enabled); }, Qt::BlockingQueuedConnection);
    return;
  }
  // Where the state is already the wanted one, the selected row stays as it is too, since only the
  // other setProperty moves it.
  if (isPropertyOn(key) != on) setProperty(key, on);
  // Looked up after the effect handler has run, so the number is right even if a handler added or
  // removed rows.
  const int row = FindProperty(key);
  if (row < 0) {
    Log::error(QStringLiteral("ERROR in setProperty(%1). Property not found!").arg(key));
    return;
  }
  setRowEnabled(row, enabled);
}

// A row out of range, such as the -1 of a failed FindProperty, gives an empty text; the row
// getters below likewise give an empty text or false.
QString TOptionListModel::rowText(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].text : QString();
}

QString TOptionListModel::rowCaption(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < int(rows_.size()) ? rows_[size_t(row)].caption : QString();
}

bool TOptionListModel::isRowChecked(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < int(rows_.size()) && rows_[size_t(row)].checked;
}

bool TOptionListModel::isRowEnabled(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < int(rows_.size()) && rows_[size_t(row)].enabled;
}

bool TOptionListModel::isRowHeader(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < int(rows_.size()) && rows_[size_t(row)].header;
}

void TOptionListModel::setRowChecked(int row, bool on) {
  {
    std::lock_guard lock(mutex_);
    // An unchanged state returns here, so views are not told to redraw for nothing.
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].checked == on) return;
    rows_[size_t(row)].checked = on;
  }
  // Emitted outside the lock's scope: directly connected slots run within the emit, and other
  // threads' reads would have to wait for them.
  emitRowChanged(row);
}

void TOptionListModel::setRowEnabled(int row, bool enabled) {
  {
    std::lock_guard lock(mutex_);
    if (row < 0 || row >= int(rows_.size()) || rows_[size_t(row)].enabled == enabled) return;
    rows_[size_t(row)].enabled = enabled;
  }
  emitRowChanged(row);
}

int TOptionListModel::selectedRow() const {
  std::lock_guard lock(mutex_);
  return selectedRow_;
}

void TOptionListModel::setSelectedRow(int row) {
  std::lock_guard lock(mutex_);
  // A number outside the rows is stored as -1, no selection, rather than refused.
  selectedRow_ = row >= 0 && row < int(rows_.size()) ? row : -1;
}

QString TOptionListModel::propertyText(const QString& caption) const {
  std::lock_guard lock(mutex_);
  return captionTexts_.value(fold(caption));
}

QString TOptionListModel::propertyKey(const QString& displayedText) const {
  std::lock_guard lock(mutex_);
  return textCaptions_.value(fold(displayedText));
}

// Copies the captions, translates them, then writes the texts back by position. No row may be
// added or removed in between, by translate either, or texts would land on the wrong rows.
void TOptionListModel::TranslateRows(const std::function<QString(const QString&)>& translate) {
  QStringList captions;
  {
    std::lock_guard lock(mutex_);
    // A skin button's row shows the button's own (already translated) hint.
    for (const Row& row : rows_) captions << (row.button ? QString() : row.caption);
  }
  // Translated outside the lock: the translation takes its own lock and may log.
  QStringList texts;
  for (const QString& caption : captions) {
    // A button's empty entry is passed through untranslated, so that texts keeps one entry per
    // row.
    texts << (caption.isEmpty() ? QString() : QString(translate(caption)).remove(kLevelMark));
  }
  {
    std::lock_guard lock(mutex_);
    // Emptied first, so that texts of the language shown before can no longer be looked up. Button
    // rows keep their text but are entered again below with the others.
    captionRows_.clear();
    captionTexts_.clear();
    textCaptions_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) {
      Row& row = rows_[i];
      if (!row.button) {
        row.text = texts[qsizetype(i)];
        row.header = !row.caption.contains(kLevelMark);
      }
      // The first row wins a caption or a text that occurs twice, as a linear search would.
      captionRows_.insert(fold(row.caption), captionRows_.value(fold(row.caption), int(i)));
      if (!captionTexts_.contains(fold(row.caption))) captionTexts_.insert(fold(row.caption), row.text);
      if (!textCaptions_.contains(fold(row.text))) textCaptions_.insert(fold(row.text), row.caption);
    }
  }
  // Without rows there is no first or last index to report.
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
}

void TOptionListModel::LoadPropertyList() {
  if (!TPropertyStorage::Instance()) {
    Log::error(QStringLiteral("Settings: No settings store, the options keep their designed states"));
    return;
  }
  // Read first so that a new settings file starts with this one option on.
  TPropertyStorage::ReadBool(kPropertyList, OptionCaption::kShowCoversInQueue + kStateSuffix, true);
  QStringList captions;
  {
    std::lock_guard lock(mutex_);
    for (const Row& row : rows_) captions << row.caption;
  }
  std::vector<bool> states;
  for (const QString& caption : captions) {
    // Button rows are read as well, which keeps states in step with the row numbers; their values
    // are passed over below.
    states.push_back(TPropertyStorage::ReadBool(kPropertyList, caption + kStateSuffix, false));
  }
  {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < rows_.size() && i < states.size(); ++i) {
      if (!rows_[i].button) rows_[i].checked = states[i];
    }
  }
  // Only dataChanged is emitted, not clickCheck, so loading the states does not run the options'
  // effects.
  if (rowCount() > 0) emit dataChanged(index(0), index(rowCount() - 1));
}

void TOptionListModel::SavePropertyList() const {
  if (!TPropertyStorage::Instance()) return;
  std::lock_guard lock(mutex_);
  for (const Row& row : rows_) {
    if (!row.button) TPropertyStorage::WriteBool(kPropertyList, row.caption + kStateSuffix, row.checked);
  }
}

void TOptionListModel::InsertButtonRow(int at, const QString& name, const QString& hint, bool checked) {
  // A place past the end appends: 99 in a list of 5 rows becomes 5.
  at = std::clamp(at, 0, rowCount());
  // Views must hear of the insertion before rows_ changes and again after it, so the two calls
  // enclose the locked part.
  beginInsertRows(QModelIndex(), at, at);
  {
    std::lock_guard lock(mutex_);
    rows_.insert(rows_.begin() + at, Row{name, hint, checked, true, false, true});
    // Keeps the selection on the same option: with row 3 selected, an insert at 3 makes it 4, one
    // at 4 leaves it. No selection, -1, is below every place and stays.
    if (selectedRow_ >= at) ++selectedRow_;
    captionTexts_.insert(fold(name), hint);
    textCaptions_.insert(fold(hint), name);
    reindexLocked();
  }
  endInsertRows();
}

bool TOptionListModel::isRowButton(int row) const {
  std::lock_guard lock(mutex_);
  return row >= 0 && row < int(rows_.size()) && rows_[size_t(row)].button;
}

void TOptionListModel::RemoveRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows(QModelIndex(), row, row);
  {
    std::lock_guard lock(mutex_);
    // A copy, as the caption and text are still needed for the maps once the row is erased.
    const Row removed = rows_[size_t(row)];
    rows_.erase(rows_.begin() + row);
    if (selectedRow_ == row) selectedRow_ = -1;
    // With row 5 selected, removing row 2 makes it 4. A selection just reset to -1 is not lowered
    // further, being below any row.
    if (selectedRow_ > row) --selectedRow_;
    captionTexts_.remove(fold(removed.caption));
    textCaptions_.remove(fold(removed.text));
    reindexLocked();
  }
  endRemoveRows();
}

// The caller holds mutex_ and has brought captionTexts_ up to date, because only captions found
// there are numbered. Rows not yet translated thus stay unknown to FindProperty, and of two rows
// with the same caption the upper one is found.
void TOptionListModel::reindexLocked() {
  captionRows_.clear();
  for (size_t i = 0; i < rows_.size(); ++i) {
    const QString key = fold(rows_[i].caption);
    if (captionTexts_.contains(key) && !captionRows_.contains(key)) captionRows_.insert(key, int(i));
  }
}

void TOptionListModel::emitRowChanged(int row) { emit dataChanged(index(row), index(row)); }
