#include "mainwindow/TGlassForm.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "controls/TGradientLabel.h"
#include "mainwindow/GlassFontSize.h"
#include "platform/zoom/WindowZoom.h"
#include "ui_TGlassForm.h"

namespace {

// Faces tried in order: the narrow face the window was drawn with, its metric
// twin, then a condensed face every Debian desktop has; fontconfig picks a
// default after that.
const QStringList kFamilies = {QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                               QStringLiteral("DejaVu Sans Condensed")};

// Longest display time a QTimer can hold, in whole seconds.
constexpr int kLongestSeconds = std::numeric_limits<int>::max() / 1000;

}  // namespace

TGlassForm::TGlassForm(QWidget* owner)
    : QWidget(owner), ui_(std::make_unique<Ui::TGlassForm>()), timer1_(new QTimer(this)) {
  ui_->setupUi(this);
  WindowZoom::LeaveAsDesigned(this);
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setWindowOpacity(kAlpha / 255.0);
  // Closing the overlay never ends the player, whatever else shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  setAutoFillBackground(true);
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);

  QFont formFont = font();
  formFont.setFamilies(kFamilies);
  formFont.setPixelSize(kFormFontPixels);
  formFont.setBold(true);
  setFont(formFont);

  timer1_->setObjectName(QStringLiteral("Timer1"));
  // Closing ends the window's time, so one shot is all it needs.
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, &TGlassForm::Timer1Timer);
  connect(ui_->textLabel, &TGradientLabel::MouseMove, this, &TGlassForm::textLabelMouseMove);
  connect(ui_->textLabel, &TGradientLabel::Click, this, &TGlassForm::textLabelClick);

  PlaceOnPrimaryScreen();
}

TGlassForm::~TGlassForm() = default;

TGradientLabel* TGlassForm::textLabel() const { return ui_->textLabel; }

void TGlassForm::ShowGlassMessage(const QString& text, int seconds) {
  const QScreen* primary = QGuiApplication::primaryScreen();
  QFont messageFont = font();
  // Without a screen there is no width to grow to.
  messageFont.setPointSize(primary ? GlassFontSize::Choose(text, messageFont, primary->geometry().width())
                                   : GlassFontSize::kFirstSize);
  setFont(messageFont);
  ui_->textLabel->setFont(messageFont);
  ui_->textLabel->setText(text);

  const int interval = std::clamp(seconds, 0, kLongestSeconds) * 1000;
  const bool running = timer1_->isActive();
  timer1_->stop();
  timer1_->setInterval(interval);
  // A QTimer of 0 ms would fire at once, where 0 means "no time of its own".
  if (interval > 0 && (running || isVisible())) timer1_->start();
  if (!isVisible()) PlaceOnPrimaryScreen();
}

void TGlassForm::FormShow() {
  cursorAtShow_ = mapFromGlobal(QCursor::pos());
  if (timer1_->interval() > 0)
    timer1_->start();
  else
    timer1_->stop();
}

void TGlassForm::textLabelMouseMove(Qt::KeyboardModifiers, int x, int y) {
  // Showing the window under a still pointer may report a move to the same
  // place; only a real move closes it.
  if (ui_->textLabel->mapTo(this, QPoint(x, y)) != cursorAtShow_) close();
}

void TGlassForm::textLabelClick() { close(); }

void TGlassForm::Timer1Timer() { close(); }

void TGlassForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TGlassForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // The time shown ends with the window; the next message sets a new one.
  timer1_->stop();
}

void TGlassForm::PlaceOnPrimaryScreen() {
  QScreen* primary = QGuiApplication::primaryScreen();
  if (!primary) return;
  setScreen(primary);
  // The geometry first: setting it drops a maximised state.
  setGeometry(primary->geometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}
