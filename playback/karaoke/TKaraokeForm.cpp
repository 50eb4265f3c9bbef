/*
 * RenderCdgUntil turns the song's seconds into a packet number, lets the decoder catch up to it
 * and asks the panel for a repaint. The panel reads the decoder's image through a pointer. A long
 * catch-up runs in slices with events between them, so a song may be opened or closed halfway,
 * which the decoder's generation reveals. The stop and pause buttons share their slots with Ctrl+N
 * and Ctrl+P, and these pass the command to the partner if one is bound.
 */
#include "playback/karaoke/TKaraokeForm.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/CompanionFiles.h"
#include "core/ProcessValues.h"
#include "core/Translator.h"
#include "platform/log/Log.h"
#include "playback/karaoke/CdgScreenPanel.h"
#include "playback/karaoke/KaraokePartner.h"
#include "ui_TKaraokeForm.h"

namespace {

constexpr QRgb kTopPanelColour = 0x3E3E3E;  // 4079166
// A long catch-up (a seek far ahead) lets the window's events run this often.
constexpr int kPacketsBetweenEvents = 1000;

}  // namespace

TKaraokeForm::TKaraokeForm(QWidget* owner)
    : QWidget(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TKaraokeForm>()) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("KaraokeForm"));
  QPalette bar = ui_->KaraokeTopPanel->palette();
  bar.setColor(QPalette::Window, QColor(kTopPanelColour));
  bar.setColor(QPalette::WindowText, Qt::white);
  ui_->KaraokeTopPanel->setPalette(bar);
  // Handed over once: the decoder clears and redraws this same image object for each file, so
  // opening another song needs no new call.
  ui_->KaraokePanel->SetScreen(&decoder_.Screen());
  connect(ui_->KaraokeHideButton, &QPushButton::clicked, this, &TKaraokeForm::KaraokeHideButtonClick);
  connect(ui_->KaraokeStopButton, &QPushButton::clicked, this, &TKaraokeForm::KaraokeStopButtonClick);
  connect(ui_->KaraokePauseButton, &QPushButton::clicked, this, &TKaraokeForm::KaraokePauseButtonClick);
  connect(ui_->pitchTrackBar, &QSlider::valueChanged, this, &TKaraokeForm::pitchTrackBarPositionChanged);
  // The buttons and the slider hand their keys to the window's own shortcuts.
  for (QWidget* child : {static_cast<QWidget*>(ui_->KaraokeHideButton), static_cast<QWidget*>(ui_->KaraokeStopButton),
                         static_cast<QWidget*>(ui_->KaraokePauseButton), static_cast<QWidget*>(ui_->pitchTrackBar)})
    child->installEventFilter(this);
}

TKaraokeForm::~TKaraokeForm() = default;

void TKaraokeForm::InitCdgScreen(int width, int height) { ui_->KaraokePanel->SetOutputSize(QSize(width, height)); }

QSize TKaraokeForm::OutputSize() const { return ui_->KaraokePanel->OutputSize(); }

bool TKaraokeForm::OpenCdgFile(const QString& path) {
  const QString found = FindCompanionFile(path);
  // When no companion is found the given path is tried anyway, so the decoder's error names the
  // file that was asked for.
  const bool opened = decoder_.Open(found.isEmpty() ? path : found);
  // If the slider stood elsewhere, this raises valueChanged and so sends pitch 0 to the partner,
  // even when the file did not open.
  ui_->pitchTrackBar->setValue(0);
  ui_->KaraokePanel->update();
  return opened;
}

void TKaraokeForm::CloseCdgFile() {
  decoder_.Close();
  ui_->KaraokePanel->update();
}

void TKaraokeForm::RenderCdgUntil(double seconds) {
  if (!(seconds >= 0.0)) return;  // an engine error (-1) or not a number
  // Held one below the largest int so that target + 1 still fits, and applied as a double because
  // converting a larger value to int is undefined.
  constexpr double kLastTarget = std::numeric_limits<int>::max() - 1;
  // 2.5 seconds give target 750, so packets 0 to 750 run and the count becomes 751. A call at
  // 2.501 seconds gives 750 again and returns on the next line.
  const int target = int(std::min(std::trunc(seconds * CdgDecoder::kPacketsPerSecond), kLastTarget));
  if (decoder_.PacketCount() == target + 1) return;  // drawn up to here already
  const quint64 file = decoder_.Generation();
  // From count 0 to second 10 there are 3001 packets: three slices of 1000 return false, with
  // events after each, and the fourth runs the last packet.
  while (!decoder_.RunUntil(target, kPacketsBetweenEvents)) {
    // Painting and the timers go on; a guest's touch waits for the frame, so no command that
    // waits for the display (a skin change) starts inside it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The song ended or another began while the window answered: this catch-up is over.
    if (decoder_.Generation() != file) return;
  }
  ui_->KaraokePanel->update();
}

void TKaraokeForm::ShowPaused(bool paused) {
  QPalette palette = ui_->KaraokePauseButton->palette();
  palette.setColor(QPalette::ButtonText, paused ? Qt::yellow : Qt::black);
  ui_->KaraokePauseButton->setPalette(palette);
}

void TKaraokeForm::KaraokeHideButtonClick() {
  // The height itself tells whether the window is folded. A window 1060 high stores 1060 and
  // shrinks to 35; the next click sees 35 and goes back to 1060.
  if (height() == kTopPanelHeight) {
    resize(width(), heightBeforeHide_);
    ui_->KaraokeHideButton->setText(Translate(QStringLiteral("Hide karaoke window")));
  } else {
    ui_->KaraokeHideButton->setText(Translate(QStringLiteral("Show karaoke window")));
    heightBeforeHide_ = height();
    resize(width(), kTopPanelHeight);
  }
}

void TKaraokeForm::KaraokeStopButtonClick() {
  if (partner_) partner_->NextSong();
}

void TKaraokeForm::KaraokePauseButtonClick() {
  if (partner_) partner_->Pause();
}

void TKaraokeForm::pitchTrackBarPositionChanged(int position) {
  if (partner_) partner_->SetPitch(position);
}

bool TKaraokeForm::FormKeyDown(QKeyEvent* event) {
  // Only Ctrl is asked for, so the shortcuts also work with Shift or Alt held.
  if (!(event->modifiers() & Qt::ControlModifier)) return false;
  if (event->key() == Qt::Key_N) {
    KaraokeStopButtonClick();
    return true;
  }
  if (event->key() == Qt::Key_P) {
    KaraokePauseButtonClick();
    return true;
  }
  return false;
}

void TKaraokeForm::keyPressEvent(QKeyEvent* event) {
  if (FormKeyDown(event))
    event->accept();
  else
    QWidget::keyPressEvent(event);
}

bool TKaraokeForm::eventFilter(QObject* watched, QEvent* event) {
  // Taking the key here keeps it from the focused child; other keys, such as the slider's arrows,
  // go on to it.
  if (event->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(event))) return true;
  return QWidget::eventFilter(watched, event);
}

void TKaraokeForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!ApplicationClosing.load() && partner_) partner_->CheckLibraryFocus();
}
