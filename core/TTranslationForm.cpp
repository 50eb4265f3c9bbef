/*
 * Runs a modal two-column table editor and reports through a result code how it was closed. A
 * caller fills it with SetEntries, SetColumnTitles and SetLanguageVersion, calls ShowModal, which
 * blocks, and then reads the edited texts back with Entries. The buttons end in closeWith and
 * Escape in reject; both abandon the online check and store the code that ShowModal returns. The
 * online check reports back through onlineCheckFinished while the window is still open, and a
 * newer file closes the window as a button would.
 */
#include "core/TTranslationForm.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QToolButton>

#include "core/ShowMessageDialog.h"
#include "core/TQuivFactory.h"
#include "platform/log/Log.h"
#include "ui_TTranslationForm.h"

namespace {

constexpr int kRowHeight = 20;
// Both columns keep these widths, since the header is set to Fixed: 150 + 503 = 653 of the
// window's 700 pixels.
constexpr int kKeyColumnWidth = 150;
constexpr int kValueColumnWidth = 503;
const QString kCheckCaption = QStringLiteral("Online language check!");
constexpr int kInformation = 64;

}  // namespace

TTranslationForm::TTranslationForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TTranslationForm>()),
      onlineCheck_(new OnlineLanguageCheck(this)) {
  // Has to come first: it creates the table and buttons that the rest of the constructor sets up
  // and connects.
  ui_->setupUi(this);
  setObjectName(QStringLiteral("TranslationForm"));
  setFixedSize(700, 500);
  QPalette dark = palette();
  dark.setColor(QPalette::Window, QColor(0x10, 0x14, 0x24));
  dark.setColor(QPalette::WindowText, Qt::white);
  setPalette(dark);
  setAutoFillBackground(true);

  QTableWidget* table = ui_->translationEditor;
  table->setColumnCount(2);
  table->setHorizontalHeaderLabels({QStringLiteral("English"), QString()});
  table->verticalHeader()->hide();
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setDefaultSectionSize(kRowHeight);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->setColumnWidth(0, kKeyColumnWidth);
  table->setColumnWidth(1, kValueColumnWidth);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  // Editing starts on any trigger, even a plain click; the key column stays read-only only because
  // SetEntries clears the editable flag of its items.
  table->setEditTriggers(QAbstractItemView::AllEditTriggers);

  connect(ui_->cancelButton, &QPushButton::clicked, this, &TTranslationForm::cancelButtonClick);
  connect(ui_->saveButton, &QPushButton::clicked, this, &TTranslationForm::saveButtonClick);
  connect(ui_->helpButton, &QPushButton::clicked, this, &TTranslationForm::helpButtonClick);
  connect(ui_->onlineButton, &QPushButton::clicked, this, &TTranslationForm::onlineButtonClick);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TTranslationForm::CloseButtonClick);
  connect(onlineCheck_, &OnlineLanguageCheck::finished, this, &TTranslationForm::onlineCheckFinished);
}

// Defined here, where ui_TTranslationForm.h is included, because the unique_ptr needs the complete
// Ui type to delete it; the header only declares that type.
TTranslationForm::~TTranslationForm() = default;

void TTranslationForm::ClearEntries() {
  // Dropping the rows deletes their items but keeps the columns and titles. rowSections_ is
  // emptied along with them, as its index is the row number.
  ui_->translationEditor->setRowCount(0);
  rowSections_.clear();
}

void TTranslationForm::SetEntries(const std::vector<TranslationEntry>& entries) {
  ClearEntries();
  QTableWidget* table = ui_->translationEditor;
  // The rows must exist before setItem is called, which ignores a row outside the table. The table
  // owns the items it is given.
  table->setRowCount(int(entries.size()));
  for (int row = 0; row < int(entries.size()); ++row) {
    const TranslationEntry& entry = entries[size_t(row)];
    auto* key = new QTableWidgetItem(entry.key);
    key->setFlags(key->flags() & ~Qt::ItemIsEditable);
    table->setItem(row, 0, key);
    table->setItem(row, 1, new QTableWidgetItem(entry.value));
    rowSections_.push_back(entry.section);
  }
}

std::vector<TranslationEntry> TTranslationForm::Entries() const {
  const QTableWidget* table = ui_->translationEditor;
  std::vector<TranslationEntry> entries;
  entries.reserve(rowSections_.size());
  // Stops at the shorter of the table and rowSections_, so a section is never read past the end; a
  // cell without an item gives an empty text.
  for (int row = 0; row < table->rowCount() && row < int(rowSections_.size()); ++row) {
    const QTableWidgetItem* key = table->item(row, 0);
    const QTableWidgetItem* value = table->item(row, 1);
    entries.push_back({rowSections_[size_t(row)], key ? key->text() : QString(), value ? value->text() : QString()});
  }
  return entries;
}

void TTranslationForm::SetColumnTitles(const QString& english, const QString& language) {
  ui_->translationEditor->setHorizontalHeaderLabels({english, language});
}

void TTranslationForm::SetLanguageVersion(int version) { languageVersion_ = version; }

int TTranslationForm::ShowModal() {
  if (!MayAskNow(objectName() + QStringLiteral(": ") + ui_->AdvSmoothLabel1->text())) return kCancelled;
  centreOnMainWindow();
  // The return value of exec only tells accepted from rejected. The finer code is in resultCode_,
  // which closeWith and reject set before exec returns.
  exec();
  return resultCode_;
}

void TTranslationForm::centreOnMainWindow() {
  // At start-up the main window is not laid out yet: it will fill its screen.
  const QWidget* main = GetFactory()->GetMainWindow();
  QRect area;
  if (main && main->isVisible()) {
    area = main->frameGeometry();
  } else if (const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen()) {
    area = screen->geometry();
  }
  // An area of 1920 x 1080 at 0,0 has its centre at 959,539, so the 700 x 500 window goes to
  // 609,289. Without any screen the area stays invalid and the window is not moved.
  if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

void TTranslationForm::cancelButtonClick() { closeWith(kCancelled); }

void TTranslationForm::CloseButtonClick() { closeWith(kCancelled); }

void TTranslationForm::saveButtonClick() { closeWith(kSaved); }

// Sends nothing anywhere: the edits are saved as with "Save".
void TTranslationForm::helpButtonClick() { closeWith(kSavedToShare); }

void TTranslationForm::reject() {
  // Escape closes like "Cancel".
  onlineCheck_->Abandon();
  resultCode_ = kCancelled;
  QDialog::reject();
}

void TTranslationForm::closeWith(int resultCode) {
  onlineCheck_->Abandon();
  ui_->onlineButton->setEnabled(true);
  resultCode_ = resultCode;
  // Calls done directly rather than reject, whose override would replace the stored code with
  // kCancelled.
  QDialog::done(resultCode == kCancelled ? Rejected : Accepted);
}

void TTranslationForm::onlineButtonClick() {
  if (onlineCheck_->IsRunning()) return;
  // The window keeps painting while the server answers; one check at a time.
  ui_->onlineButton->setEnabled(false);
  // The language sent is the title of the second column, so it is empty until SetColumnTitles has
  // been called.
  const QString language = ui_->translationEditor->horizontalHeaderItem(1)
                               ? ui_->translationEditor->horizontalHeaderItem(1)->text()
                               : QString();
  onlineCheck_->Start(OnlineLanguageCheck::ConfiguredServer(), language, languageVersion_);
}

void TTranslationForm::onlineCheckFinished(OnlineLanguageCheck::Outcome outcome) {
  ui_->onlineButton->setEnabled(true);
  switch (outcome) {
    case OnlineLanguageCheck::Outcome::Newer:
      closeWith(kOnlineFileDownloaded);
      break;
    case OnlineLanguageCheck::Outcome::NotNewer:
      ShowMessageDialog(QStringLiteral("You already have the latest translation for this language!"), kCheckCaption,
                        kInformation);
      break;
    case OnlineLanguageCheck::Outcome::Failed:
      ShowMessageDialog(QStringLiteral("No online updates found!"), kCheckCaption, kInformation);
      break;
  }
}
