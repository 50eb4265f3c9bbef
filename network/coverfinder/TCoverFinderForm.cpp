/*
 * Lets the user search the web for a front cover and pick one. FindCover runs the dialog modally;
 * the find button and a 100 ms timer drive search_, which was given this form for its tiles and
 * wait cursor. The chosen picture stays in its tile after closing, so a caller reads
 * GetSelectedCover once FindCover has returned and before the next showing clears the tiles.
 */
#include "network/coverfinder/TCoverFinderForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "controls/TWindowMagnet.h"
#include "core/TPropertyStorage.h"
#include "library/FormTexts.h"
#include "network/WebSites.h"
#include "network/coverfinder/WebCoverSearch.h"
#include "platform/log/Log.h"
#include "ui_TCoverFinderForm.h"

namespace {

constexpr int kCoverFinderMagnetRange = 20;
constexpr int kTickMs = 100;
constexpr int kCaptionHeight = 24;
constexpr int kTileSpacing = 10;

}  // namespace

TCoverFinderForm::TCoverFinderForm(QWidget* owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TCoverFinderForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("CoverFinderForm"));
  setFixedSize(kWidth, kHeight);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  captions_ = std::make_unique<FormTexts>(this);
  search_ = std::make_unique<WebCoverSearch>(*this, CoverSiteAddress());

  QListWidget* tiles = ui_->AdvSmoothImageListBox1;
  tiles->setViewMode(QListView::IconMode);
  tiles->setIconSize(QSize(kTileSide, kTileSide));
  // A cell is the picture plus room for caption and gap: kTileSide + 10 wide and kTileSide + 34
  // high.
  tiles->setGridSize(QSize(kTileSide + kTileSpacing, kTileSide + kCaptionHeight + kTileSpacing));
  tiles->setResizeMode(QListView::Adjust);
  tiles->setMovement(QListView::Static);
  tiles->setSelectionMode(QAbstractItemView::SingleSelection);
  tiles->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  ui_->coversComboBox->setCurrentIndex(0);
  ui_->findButton->setDefault(true);

  magnet_ = new TWindowMagnet(this, kCoverFinderMagnetRange);
  connect(ui_->findButton, &QPushButton::clicked, this, &TCoverFinderForm::findButtonClick);
  connect(ui_->selectButton, &QPushButton::clicked, this, &TCoverFinderForm::selectButtonClick);
  connect(ui_->CloseButton, &QToolButton::clicked, this, &TCoverFinderForm::CloseButtonClick);
  connect(&timer1_, &QTimer::timeout, this, &TCoverFinderForm::Timer1Timer);
  timer1_.start(kTickMs);
}

TCoverFinderForm::~TCoverFinderForm() {
  // The search was given *this, so it is destroyed first, while the tiles still exist. A wait
  // cursor left on would outlive the form, because override cursors are application-wide.
  search_.reset();
  if (waitCursorShown_) QApplication::restoreOverrideCursor();
}

void TCoverFinderForm::FindCover(const QString& artist, const QString& keywords) {
  ui_->artistEdit->setText(artist);
  ui_->keywordEdit->setText(keywords);
  ui_->artistEdit->setFocus();
  // exec() shows the dialog and returns after done(); the showing resets the search and empties
  // the tiles but keeps the texts set above.
  exec();
}

QImage TCoverFinderForm::GetSelectedCover() const {
  const QListWidget* tiles = ui_->AdvSmoothImageListBox1;
  const int row = tiles->currentRow();
  // The current row can remain after its selection is gone, so both are tested; without a selected
  // tile the caller gets a null image.
  if (tiles->count() == 0 || row < 0 || row >= tiles->count() || !tiles->item(row)->isSelected()) return {};
  return tiles->item(row)->data(Qt::UserRole).value<QImage>().copy();
}

void TCoverFinderForm::findButtonClick() {
  // The combo's rows count in sixes: index 0 asks for 6 covers, index 2 for 18.
  search_->findButtonClick(ui_->artistEdit->text(), ui_->keywordEdit->text(),
                           6 * (ui_->coversComboBox->currentIndex() + 1));
}

void TCoverFinderForm::selectButtonClick() {
  if (!GetSelectedCover().isNull()) accept();
}

void TCoverFinderForm::CloseButtonClick() {
  // Leaves nothing selected, so GetSelectedCover returns a null image after this button.
  ui_->AdvSmoothImageListBox1->setCurrentRow(-1);
  ui_->AdvSmoothImageListBox1->clearSelection();
  reject();
}

void TCoverFinderForm::Timer1Timer() { search_->Timer1Timer(); }

void TCoverFinderForm::ClearCoverTiles() { ui_->AdvSmoothImageListBox1->clear(); }

void TCoverFinderForm::AddCoverTile(const QImage& picture, const QString& caption) {
  const QPixmap tile = QPixmap::fromImage(
      picture.scaled(kTileSide, kTileSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
  auto* item = new QListWidgetItem(QIcon(tile), caption);
  // The unscaled picture travels with the tile for GetSelectedCover; the icon alone is scaled.
  item->setData(Qt::UserRole, picture);
  item->setTextAlignment(Qt::AlignHCenter);
  ui_->AdvSmoothImageListBox1->addItem(item);
}

void TCoverFinderForm::ShowWaitCursor(bool waiting) {
  // Override cursors form a stack, so a repeated true would need as many restores; the flag pairs
  // one push with one pop.
  if (waiting == waitCursorShown_) return;
  waitCursorShown_ = waiting;
  if (waiting)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void TCoverFinderForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  captions_->Translate();
  TPropertyStorage::RestoreFormPosition(this, true);
  search_->Reset();
  ClearCoverTiles();
}

void TCoverFinderForm::done(int result) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  TPropertyStorage::SaveFormPosition(this);
  // Nothing arrives for a closed finder: the tiles stay for GetSelectedCover until the next showing.
  search_->Reset();
  ui_->keywordEdit->clear();
  ShowWaitCursor(false);
  QDialog::done(result);
}
