#pragma once
// The settings dialog's option list: one row per option caption plus the header
// rows that group them. A row's check state is the option's value; there is no
// second copy. The list is changed on the GUI thread and read from any thread,
// so every access to the rows goes through one lock.

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class TOptionListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role { HeaderRole = Qt::UserRole + 1, CaptionRole };

  // rowCaptions: the designed rows in order; a caption without "____" is a header.
  // The newest model becomes the one the program-wide option interface reads.
  explicit TOptionListModel(const QStringList& rowCaptions, QObject* parent = nullptr);
  ~TOptionListModel() override;

  // The settings dialog's option list, or nullptr before the dialog exists.
  static TOptionListModel* Current();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A check change made through a view is the operator's click: it selects the
  // row and runs the effect handler (clickCheck).
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The row of an option caption (ignoring case), -1 when there is none. Fails
  // silently until the rows have been translated, logs an unknown caption after.
  int FindProperty(const QString& key) const;
  bool isPropertyOn(const QString& key) const;
  bool isPropertyEnabled(const QString& key) const;
  // Selects the option's row, sets its state and runs the effect handler, even
  // when the state did not change. Calls from other threads run on the GUI thread.
  void setProperty(const QString& key, bool on);
  // Runs the effect handler only when the state changes, then sets the enabled state.
  void setProperty(const QString& key, bool on, bool enabled);

  QString rowText(int row) const;
  QString rowCaption(int row) const;
  bool isRowChecked(int row) const;
  bool isRowEnabled(int row) const;
  bool isRowHeader(int row) const;
  void setRowChecked(int row, bool on);
  void setRowEnabled(int row, bool enabled);
  int selectedRow() const;
  void setSelectedRow(int row);

  // The maps the translation builds: caption -> displayed text and displayed
  // text -> caption, both ignoring case; "" when unknown.
  QString propertyText(const QString& caption) const;
  QString propertyKey(const QString& displayedText) const;

  // Shows every row as the translation of its own designed caption without the
  // level underscores and rebuilds the maps. The caption stays with its row, so
  // two rows translated alike remain two options and a second run changes nothing.
  void TranslateRows(const std::function<QString(const QString&)>& translate);

  // A skin button's row: its key is the button's name, its text the button's
  // hint. It is no header, keeps its text through translations and is stored by
  // the dialog under [Buttons], not with the options.
  void InsertButtonRow(int at, const QString& name, const QString& hint, bool checked);
  bool isRowButton(int row) const;
  // Drops the row with the maps' entries of its key and text.
  void RemoveRow(int row);

  // [PropertyList] "<caption>_On" for every row but the skin buttons', through the settings store.
  void LoadPropertyList();
  void SavePropertyList() const;

 signals:
  // The option of the selected row was set: the settings dialog applies it.
  void clickCheck();

 private:
  struct Row {
    QString caption;  // as designed, with its underscores; never translated
    QString text;     // as displayed
    bool checked = false;
    bool enabled = true;
    bool header = false;
    bool button = false;
  };
  static QString fold(const QString& text) { return text.toLower(); }
  int findPropertyLocked(const QString& key) const;
  // Row numbers of the keys after rows came or went.
  void reindexLocked();
  void emitRowChanged(int row);

  mutable std::recursive_mutex mutex_;
  std::vector<Row> rows_;
  QHash<QString, int> captionRows_;    // folded caption -> row (filled by translation)
  QHash<QString, QString> captionTexts_;  // folded caption -> displayed text
  QHash<QString, QString> textCaptions_;  // folded displayed text -> caption
  int selectedRow_ = -1;

  static std::atomic<TOptionListModel*> current_;
};
