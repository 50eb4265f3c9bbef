/*
 * Builds a frameless black card, centred on the primary screen and kept above other windows, that
 * shows the program version. The constructor does the whole set-up: setupUi runs first because the
 * later steps use the labels it makes, and the compiled version passes through VersionText on its
 * way to the label. Afterwards a mouse release hides the window, while a close request is put to
 * FormCloseQuery.
 */
#include "core/TSplashScreen.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "platform/zoom/WindowZoom.h"
#include "ui_TSplashScreen.h"

namespace {

constexpr int kClientWidth = 360;
constexpr int kClientHeight = 480;
constexpr int kLabelPixelSize = 20;
constexpr int kCornerRadius = 36;
// The system's code for a program file without a version resource
// (ERROR_RESOURCE_TYPE_NOT_FOUND), which a malformed compiled version stands for.
constexpr int kNoVersionResourceError = 1813;

// The visible outline: a card with rounded corners, drawn as a one-bit mask.
QBitmap outlineMask() {
  // Pixels left at color0 are cut out of the window and color1 pixels stay visible. A new QBitmap
  // has undefined content, hence the fill before painting.
  QBitmap mask(kClientWidth, kClientHeight);
  mask.fill(Qt::color0);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawRoundedRect(QRect(0, 0, kClientWidth, kClientHeight), kCornerRadius, kCornerRadius);
  return mask;
}

}  // namespace

TSplashScreen::TSplashScreen(QWidget* owner) : QWidget(owner), ui_(std::make_unique<Ui::TSplashScreen>()) {
  ui_->setupUi(this);
  WindowZoom::LeaveAsDesigned(this);
  // Qt::Window keeps this a top-level window even with an owner; without it the card would be
  // embedded in the owner.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // A fixed pixel size: the picture is not scaled with the screen's text size.
  setFixedSize(kClientWidth, kClientHeight);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Qt::white);
  setPalette(colours);
  for (QLabel* label : {ui_->VersionTitleLabel, ui_->VersionLabel, ui_->betaLabel}) {
    QFont font = label->font();
    font.setPixelSize(kLabelPixelSize);
    font.setBold(true);
    label->setFont(font);
  }
  setMask(outlineMask());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    // The screen's origin is added because it need not be 0,0 with several screens. A 1920 x 1080
    // screen at 0,0 puts the card at 780,300.
    move(area.x() + (area.width() - kClientWidth) / 2, area.y() + (area.height() - kClientHeight) / 2);
  }

  ui_->VersionLabel->setText(VersionText(CompiledProgramVersion()));
  ui_->betaLabel->setText(QString());
}

// Defaulted here, where Ui::TSplashScreen is a complete type, which unique_ptr needs to delete it.
TSplashScreen::~TSplashScreen() = default;

QLabel* TSplashScreen::VersionTitleLabel() const { return ui_->VersionTitleLabel; }
QLabel* TSplashScreen::VersionLabel() const { return ui_->VersionLabel; }
QLabel* TSplashScreen::betaLabel() const { return ui_->betaLabel; }

QString TSplashScreen::VersionText(const QString& compiledVersion) {
  static const QRegularExpression fourDigits(QStringLiteral("^\\d\\.\\d\\.\\d\\.\\d$"));
  if (fourDigits.match(compiledVersion).hasMatch()) return compiledVersion;
  Log::error(QStringLiteral("Unable to get version number. Error code <%1>").arg(kNoVersionResourceError));
  return QStringLiteral("0.0.0.0");
}

void TSplashScreen::FormClick() { hide(); }

bool TSplashScreen::FormCloseQuery() {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  return true;
}

void TSplashScreen::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  FormClick();
}

void TSplashScreen::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}
