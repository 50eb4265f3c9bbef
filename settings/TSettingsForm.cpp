#include "settings/TSettingsForm.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/ProcessValues.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/AudioSettingsKeys.h"
#include "settings/AudioValues.h"
#include "settings/OptionEffects.h"
#include "settings/PropertyListRows.h"
#include "ui_TSettingsForm.h"

TSettingsForm::TSettingsForm(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::TSettingsForm>()),
      propertyList_(new TOptionListModel(PropertyListRows(), this)),
      audioValues_(new AudioValues(this)) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("SettingsForm"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFixedSize(800, 500);
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  ui_->propertyListView->setModel(propertyList_);
  ui_->PageControl1->setCurrentIndex(0);
  ui_->RootsListView->setColumnWidth(0, 250);
  connect(ui_->SpeedButton2, &QPushButton::clicked, this, [this] {
    Log::message(QStringLiteral("Closing settings"));
    if (isVisible()) close();
  });
  propertyList_->setObjectName(QStringLiteral("propertyListBox"));
  SetupPropertyList();
  propertyList_->LoadPropertyList();
}

TSettingsForm::~TSettingsForm() = default;

void TSettingsForm::SaveSettings() {
  propertyList_->SavePropertyList();
  AudioSettingsKeys::Write(*audioValues_);
}

void TSettingsForm::PostInit() {
  // Right after installation the sliders keep their first positions.
  if (TPropertyStorage::ReadInteger(QStringLiteral("SettingsForm"), QStringLiteral("Config version"), -1) !=
      -1)
    AudioSettingsKeys::Read(*audioValues_);
  if (FirstRun) {
    StandardSettings();
    audioValues_->ApplyEqualizerPreset(QStringLiteral("Soft Rock"));
  }
  WireOptionEffects();
}

void TSettingsForm::StandardSettings() {}

void TSettingsForm::visualComboBoxChange() {}

void TSettingsForm::checkForUpdates() {}

QTabWidget* TSettingsForm::pageControl() const { return ui_->PageControl1; }

void TSettingsForm::ShowPage(int page) {
  Log::message(QStringLiteral("Settings: Showing page %1").arg(page));
  QTabWidget* pages = ui_->PageControl1;
  for (int i = 0; i < pages->count(); ++i) pages->setTabVisible(i, page == -1 || i == page);
  if (page != -1) pages->setCurrentIndex(page);
  // Modal without a nested event loop: the one-second tick keeps running while it is open.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TSettingsForm::showEvent(QShowEvent* event) {
  shown_ = true;
  TPropertyStorage::RestoreFormPosition(this, true);
  QWidget::showEvent(event);
}

void TSettingsForm::FormCloseQuery() {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  SaveSettings();
  if (shown_) TPropertyStorage::SaveFormPosition(this);
  Log::message(objectName() + QStringLiteral(": FormCloseQuery done"));
}

void TSettingsForm::closeEvent(QCloseEvent* event) {
  FormCloseQuery();
  event->accept();
}

void TSettingsForm::paintEvent(QPaintEvent* event) {
  if (backgroundPicture_.isNull()) {
    QWidget::paintEvent(event);
    return;
  }
  if (backgroundBitmap_.size() != size())
    backgroundBitmap_ = backgroundPicture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPainter(this).drawImage(0, 0, backgroundBitmap_);
}

void TSettingsForm::SetRootRows(const QStringList& names, const QStringList& paths,
                                const QList<bool>& checked) {
  QTreeWidget* list = ui_->RootsListView;
  list->clear();
  for (int i = 0; i < names.size(); ++i) {
    auto* row = new QTreeWidgetItem(list, {names[i], paths.value(i)});
    row->setCheckState(0, checked.value(i, true) ? Qt::Checked : Qt::Unchecked);
  }
}
