/*
 * Fills one chosen monitor with a borderless black window that holds two overlapping children, a
 * spectrum panel and a video player. The constructor prepares both, a caller picks the monitor by
 * index, and each showing applies the player's options and then the monitor's geometry. Later
 * resizes stretch both children to the window again. The player is reached through a plain pointer
 * that turns null once it is deleted, so the show and resize steps test it first.
 */
#include "mainwindow/TSpectrumForm.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <exception>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ShowMessageDialog.h"
#include "platform/log/Log.h"
#include "platform/video/VideoPlayer.h"
#include "platform/zoom/WindowZoom.h"
#include "playback/TSpectrumPanel.h"
#include "ui_TSpectrumForm.h"

TSpectrumForm::TSpectrumForm(QWidget* owner)
    : QWidget(owner, Qt::FramelessWindowHint), ui_(std::make_unique<Ui::TSpectrumForm>()) {
  ui_->setupUi(this);
  WindowZoom::LeaveAsDesigned(this);
  setObjectName(QStringLiteral("SpectrumForm"));
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  ui_->SpectrumPanel->SetBands(kSpectrumBands);
  ui_->SpectrumPanel->hide();
  try {
    // The pointer is set before the call that may throw, so after a logged and reported error
    // player_ still points at the widget.
    SetPlayer(ui_->WMP);
    ui_->WMP->setStretchToFit(true);
  } catch (const std::exception& error) {
    Log::error(QStringLiteral("Error initializing spectrum ") + QString::fromUtf8(error.what()));
    ShowMessageDialog(QStringLiteral("Error initializing spectrum!"), QStringLiteral("Error"), 16);
  }
}

TSpectrumForm::~TSpectrumForm() = default;

TSpectrumPanel* TSpectrumForm::SpectrumPanel() const { return ui_->SpectrumPanel; }

// The window goes to its monitor before it is first shown: where each monitor is an X screen of
// its own, the geometry alone does not say which screen is meant.
void TSpectrumForm::SetSecondaryMonitor(int index) {
  // Kept even when no such screen exists, since FormShow checks it again against the screens
  // present at that time.
  secondaryMonitor_ = index;
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (index >= 0 && index < screens.size()) setScreen(screens.at(index));
}

void TSpectrumForm::DeletePlayer() {
  MediaPlayerControl* player = player_;
  if (!player) return;
  // Cleared before the stop and the delete, so a resize or show arriving meanwhile finds null, not
  // a player being destroyed.
  player_ = nullptr;
  if (player->playState() != MediaPlayerControl::kUndefined && player->playState() != MediaPlayerControl::kStopped)
    player->controls().stop();
  ui_->WMP = nullptr;
  delete player;
}

void TSpectrumForm::ShowSpectrumPanel(bool show) {
  spectrumShown_ = show;
  ui_->SpectrumPanel->setVisible(show);
  // Both children fill the window, so the panel has to be on top of the player to be seen.
  if (show) ui_->SpectrumPanel->raise();
}

void TSpectrumForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

// The window takes its monitor whole, and the panel lays its bars out for that size.
void TSpectrumForm::FormShow() {
  // Idle, its player still shows its control bar only when the option asks for it.
  if (player_) {
    const bool controls = OptionFlags::isPropertyOn(OptionCaption::kShowVideoControls);
    player_->setUiMode(controls ? QStringLiteral("full") : QStringLiteral("none"));
    player_->setEnableContextMenu(controls);
  }
  const bool used = OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVideoOnSecondaryMonitor) ||
                    OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor);
  const QList<QScreen*> screens = QGuiApplication::screens();
  // With two screens, indices 0 and 1 go on while -1 and 2 return here; the geometry then stays as
  // it was, though the player options above are already applied.
  if (!used || secondaryMonitor_ < 0 || secondaryMonitor_ >= screens.size()) return;
  Log::message(QStringLiteral("SetupScreen: Setup external video form"));
  setGeometry(screens.at(secondaryMonitor_)->geometry());
  ui_->SpectrumPanel->setGeometry(rect());
  ui_->SpectrumPanel->SetupSpectrum();
  if (player_) player_->setGeometry(rect());
}

void TSpectrumForm::closeEvent(QCloseEvent* event) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  event->accept();
}

void TSpectrumForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ui_->SpectrumPanel->setGeometry(rect());
  if (player_) player_->setGeometry(rect());
}
