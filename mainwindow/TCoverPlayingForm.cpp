/*
 * Builds the cover window with its caption and keeps the caption's colours and font as members.
 * SetCaptionLook() only stores them; FormShow() puts them on the label, called from the
 * constructor and from each show event. Clicks on the picture arrive by signal and those on the
 * caption through the event filter, and both end in CoverImageSmallClick().
 */
#include "mainwindow/TCoverPlayingForm.h"

#include <QMouseEvent>

#include "controls/TImagePanel.h"
#include "ui_TCoverPlayingForm.h"

namespace {
// The caption's look before a skin gives its own: dark grey, orange bold text.
constexpr TColor kDefaultCaptionBackground = 0x444444;
// The constructor dereferences the parsed result directly, so this text must stay one that
// ParseFontSpec accepts.
const char* const kDefaultCaptionFont = "Tahoma, -11, fsBold, 0x004080FF";
}  // namespace

TCoverPlayingForm::TCoverPlayingForm(QWidget* owner)
    : CoverWindow(owner),
      ui_(std::make_unique<Ui::TCoverPlayingForm>()),
      captionBackground_(kDefaultCaptionBackground),
      captionFont_(*ParseFontSpec(QString::fromLatin1(kDefaultCaptionFont))) {
  ui_->setupUi(this);
  setObjectName(QStringLiteral("CoverPlayingForm"));
  ui_->CoverImageSmall->SetStretch(true);
  ui_->CoverImageSmall->SetColor(Qt::black);
  SetBorderPanel(ui_->CoverImagePanel, ui_->panelLayout);
  connect(ui_->CoverImageSmall, &TImagePanel::OnClick, this, &TCoverPlayingForm::CoverImageSmallClick);
  ui_->nowPlayingLabel->installEventFilter(this);
  FormShow();
}

TCoverPlayingForm::~TCoverPlayingForm() = default;

TImagePanel* TCoverPlayingForm::CoverImageSmall() const { return ui_->CoverImageSmall; }

QLabel* TCoverPlayingForm::NowPlayingLabel() const { return ui_->nowPlayingLabel; }

void TCoverPlayingForm::SetCaptionLook(TColor background, const TFontSpec& font) {
  captionBackground_ = background;
  captionFont_ = font;
}

void TCoverPlayingForm::showEvent(QShowEvent* event) {
  FormShow();
  CoverWindow::showEvent(event);
}

void TCoverPlayingForm::FormShow() {
  QLabel* label = ui_->nowPlayingLabel;
  // Starting from the label's own palette leaves its other colour roles as they are.
  QPalette look = label->palette();
  look.setColor(QPalette::Window, ColorToQColor(captionBackground_));
  look.setColor(QPalette::WindowText, captionFont_.ToQColor());
  label->setPalette(look);
  label->setFont(captionFont_.ToQFont());
  ApplyBorder();
}

// The caption is part of the picture for a click.
bool TCoverPlayingForm::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested before the cast, since only a mouse event may be read as one. Other events
  // and buttons go to the base class's filter.
  if (watched == ui_->nowPlayingLabel && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    CoverImageSmallClick();
    return true;
  }
  return CoverWindow::eventFilter(watched, event);
}
