#include "mainwindow/TScreenSaverForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include "core/FontSpec.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "mainwindow/ScreenSaverPartner.h"
#include "platform/log/Log.h"
#include "platform/zoom/WindowZoom.h"
#include "playback/TMyQueue.h"
#include "ui_TScreenSaverForm.h"

namespace {

// The queue sits this far below the top of the screen and above its bottom.
constexpr int kQueueMargin = 100;
constexpr int kQueueWidth = 500;

constexpr TColor kWhite = 0x00FFFFFF;
constexpr TColor kLime = 0x0000FF00;
constexpr TColor kBlack = 0x00000000;

// The screensaver's own look of the queue: large bold titles to be read from
// across the room. A skin load replaces the fonts it names.
void applyQueueResource(TMyQueue& queue) {
  const QString tahoma = QStringLiteral("Tahoma");  // fontconfig substitutes it
  const TFontSpec italic{tahoma, -21, fsItalic, kWhite};
  const TFontSpec italicLime{tahoma, -21, fsItalic, kLime};
  const TFontSpec shadow{tahoma, -21, fsItalic, kBlack};
  queue.SetFont(TFontSpec{tahoma, -32, fsBold, kWhite});
  queue.SetShadowFont(shadow);
  queue.SetCategoryFont(italicLime);
  queue.SetCategoryShadowFont(shadow);
  queue.SetExpandedFont(italicLime);
  queue.SetExpandedShadowFont(shadow);
  queue.SetSubFont(italic);
  queue.SetSubShadowFont(shadow);
  queue.SetCountFont(TFontSpec{tahoma, -11, fsBold, kWhite});

  queue.ItemHeight = 50;
  queue.ItemWithCoverHeight = 100;
  queue.SetShowCovers(true);
  queue.SetShowPlayCount(true);
  queue.SetRatings(true);
  queue.SetTransparent(true);
  queue.AlwaysScroll = true;
  queue.HintTitleHeight = 20;
  queue.CountText = QStringLiteral("Queue:");
  queue.EmptyTitle = QStringLiteral("The queue is empty.");
  queue.NowPlayingTitle = QStringLiteral("Now Playing");
  queue.NoCreditText = QStringLiteral("Sorry, there is no credits left");
  queue.CreditTitleText = QStringLiteral("Credit:");
  queue.NoCreditTitleText = QStringLiteral("No credits!");
  queue.ShortCutUp = QStringLiteral("Up");
  queue.ShortCutDown = QStringLiteral("Down");
  queue.ShortCutPageUp = QStringLiteral("PgUp");
  queue.ShortCutPageDown = QStringLiteral("PgDn");
  queue.ShortCutSelect = QStringLiteral("Enter");
  // MasterQueue stays off: this copy never admits songs of its own.
}

}  // namespace

TScreenSaverForm::TScreenSaverForm(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      ui_(std::make_unique<Ui::TScreenSaverForm>()) {
  ui_->setupUi(this);
  WindowZoom::LeaveAsDesigned(this);
  setObjectName(QStringLiteral("ScreenSaverForm"));
  // Waking the player from the screensaver never ends it, whatever else shows.
  setAttribute(Qt::WA_QuitOnClose, false);
  if (const QScreen* display = screen()) resize(display->size());

  TMyQueue& queue = *ui_->Queue;
  applyQueueResource(queue);
  queue.SetShowSubItems(false);
  queue.SetShowCovers(true);
  queue.SetAlignLeft(false);
  queue.SetTitle(QStringLiteral("Queue"));
  // A blank background, so the black window shows through the list.
  QImage blank(100, 100, QImage::Format_ARGB32_Premultiplied);
  blank.fill(Qt::transparent);
  queue.SetBackgroundImage(blank);
  // Setting a background shows the list; it stays hidden until the window shows.
  queue.hide();
}

TScreenSaverForm::~TScreenSaverForm() {
  // Deleted while showing (the player closes): the waiting ShowModal returns.
  if (modal_) modal_->quit();
}

TMyQueue* TScreenSaverForm::Queue() const { return ui_->Queue; }

void TScreenSaverForm::ShowModal() {
  if (isVisible()) return;
  QEventLoop loop;
  modal_ = &loop;
  const QPointer<TScreenSaverForm> alive(this);
  // The presses go to the child under the pointer or with the focus; the
  // application's filter sees them all before they arrive.
  qApp->installEventFilter(this);
  setWindowModality(Qt::ApplicationModal);
  showFullScreen();
  if (isVisible()) loop.exec();
  if (!alive) return;
  qApp->removeEventFilter(this);
  modal_ = nullptr;
}

void TScreenSaverForm::FormShow() {
  placeQueue();
  ui_->Queue->show();
}

void TScreenSaverForm::placeQueue() {
  ui_->Queue->setGeometry((width() - kQueueWidth) / 2, kQueueMargin, kQueueWidth,
                          height() - 2 * kQueueMargin);
}

void TScreenSaverForm::FormMouseDown(QWidget* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x,
                                     int y) {
  if (button == Qt::LeftButton) {
    close();
  } else if (button == Qt::RightButton && partner_ &&
             OptionFlags::isPropertyOn(OptionCaption::kShowRightClickMenu)) {
    partner_->PopupMainMenu(sender->mapToGlobal(QPoint(x, y)));
  }
}

void TScreenSaverForm::FormCloseQuery(bool& canClose) {
  Log::message(objectName() + QStringLiteral(": FormCloseQuery"));
  ui_->Queue->hide();
  canClose = true;
}

bool TScreenSaverForm::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!modal_ || !widget || (widget != this && !isAncestorOf(widget)))
    return QWidget::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      const auto* press = static_cast<QMouseEvent*>(event);
      const QPoint at = press->position().toPoint();
      FormMouseDown(widget, press->button(), press->modifiers(), at.x(), at.y());
      return true;  // the press only wakes the player or opens the menu
    }
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
      close();
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TScreenSaverForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FormShow();
}

void TScreenSaverForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A window manager may make the window full screen after it has shown.
  if (isVisible() && ui_->Queue->isVisible()) placeQueue();
}

void TScreenSaverForm::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  event->setAccepted(canClose);
}

void TScreenSaverForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A minimised window still counts as showing.
  if (modal_ && !isVisible()) modal_->quit();
}
