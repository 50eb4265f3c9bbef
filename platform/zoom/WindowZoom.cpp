#include "platform/zoom/WindowZoom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "platform/zoom/WindowZoomFactor.h"

namespace {

// Set on a window once the zoom has dealt with it (or was told to leave it).
constexpr const char* kSettledProperty = "qorvaneZoomSettled";

int Times(int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor); }

QSize Times(QSize size, float factor) {
  return QSize(Times(size.width(), factor), Times(size.height(), factor));
}

bool InLayout(const QLayout* layout, const QWidget* widget) {
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) return true;
    if (item->layout() && InLayout(item->layout(), widget)) return true;
  }
  return false;
}

bool PlacedByLayout(const QWidget* widget) {
  const QWidget* parent = widget->parentWidget();
  return parent && parent->layout() && InLayout(parent->layout(), widget);
}

// Qt's own parts of a composite control (scroll bars, viewports, tab bars) are placed by the control.
bool QtPart(const QWidget* widget) { return widget->objectName().startsWith(QLatin1String("qt_")); }

void ZoomLimits(QWidget* widget, float factor) {
  const QSize minimum = widget->minimumSize();
  const QSize maximum = widget->maximumSize();
  // The larger bound first, so the smaller never passes it on the way.
  widget->setMaximumSize(
      maximum.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Times(maximum.width(), factor),
      maximum.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : Times(maximum.height(), factor));
  widget->setMinimumSize(Times(minimum, factor));
}

// The window and the controls inside it, parents before children; windows of their own are left
// for their own polish.
void Collect(QWidget* widget, QList<QWidget*>& out) {
  out << widget;
  for (QObject* child : widget->children()) {
    auto* control = qobject_cast<QWidget*>(child);
    if (control && !control->isWindow()) Collect(control, out);
  }
}

QFont Grown(QFont font, float factor) {
  if (font.pixelSize() > 0) {
    font.setPixelSize(Times(font.pixelSize(), factor));
  } else {
    font.setPointSizeF(font.pointSizeF() * static_cast<qreal>(factor));
  }
  return font;
}

// A style sheet's font sizes win over the control's font, so they grow in the sheet.
QString GrownSheet(const QString& sheet, float factor) {
  static const QRegularExpression size(
      QStringLiteral(R"((font(?:-size)?\s*:[^;}]*?)(\d+(?:\.\d+)?)\s*(pt|px))"));
  QString grown;
  qsizetype from = 0;
  for (auto match = size.globalMatch(sheet); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    const double value = found.captured(2).toDouble() * static_cast<double>(factor);
    const bool pixels = found.captured(3) == QLatin1String("px");
    grown += sheet.mid(from, found.capturedStart(2) - from);
    grown += pixels ? QString::number(static_cast<int>(value)) : QString::number(value, 'f', 1);
    grown += found.captured(3);
    from = found.capturedEnd(0);
  }
  return grown + sheet.mid(from);
}

bool SameSize(const QFont& a, const QFont& b) {
  if (a.pixelSize() > 0 || b.pixelSize() > 0) return a.pixelSize() == b.pixelSize();
  return std::abs(a.pointSizeF() - b.pointSizeF()) < 0.01;
}

}  // namespace

WindowZoom::WindowZoom(const WindowZoomFactor& factor) : factor_(factor) {
  QCoreApplication::instance()->installEventFilter(this);
}

WindowZoom::~WindowZoom() = default;

void WindowZoom::LeaveAsDesigned(QWidget* window) { window->setProperty(kSettledProperty, true); }

float WindowZoom::Zoom(QWidget* window, float factor, const QRect& screen) {
  if (window->property(kSettledProperty).toBool()) return 1.0f;
  window->setProperty(kSettledProperty, true);
  // A window that was never given a size gets the one its layout asks for as it shows.
  const bool sized = window->testAttribute(Qt::WA_Resized);
  const QSize base = sized ? window->size() : window->sizeHint();
  float placing = factor;
  if (base.width() > 0 && base.height() > 0) {
    placing = std::min({factor, static_cast<float>(screen.width()) / static_cast<float>(base.width()),
                        static_cast<float>(screen.height()) / static_cast<float>(base.height())});
  }
  // A layout makes room for grown text inside the window the screen allows, so only its text
  // grows; controls placed by hand keep their text inside them only at the factor they grow by.
  const bool arranged = window->layout() != nullptr;
  const float lettering = arranged ? factor : placing;
  if (lettering <= 1.0f) return 1.0f;

  QList<QWidget*> widgets;
  Collect(window, widgets);
  // The fonts as designed, before a parent's new font reaches the children that take it.
  QList<QFont> designed;
  QList<QRect> places;
  for (const QWidget* widget : widgets) {
    designed << widget->font();
    places << widget->geometry();
  }
  for (qsizetype i = 0; i < widgets.size(); ++i) {
    QWidget* widget = widgets[i];
    if (!widget->styleSheet().isEmpty()) widget->setStyleSheet(GrownSheet(widget->styleSheet(), lettering));
    const QFont target = Grown(designed[i], lettering);
    // A child that takes its parent's font has its new size already.
    if (!SameSize(widget->font(), target)) widget->setFont(target);
    if (arranged || widget == window || QtPart(widget)) continue;
    ZoomLimits(widget, placing);
    if (PlacedByLayout(widget)) continue;
    const QRect& place = places[i];
    widget->setGeometry(Times(place.x(), placing), Times(place.y(), placing), Times(place.width(), placing),
                        Times(place.height(), placing));
  }
  if (arranged) return lettering;
  ZoomLimits(window, placing);
  if (sized) window->resize(Times(base, placing));
  return lettering;
}

bool WindowZoom::eventFilter(QObject* watched, QEvent* event) {
  // Polished before it first shows; a window polished before the lists had their scale (made
  // with the main window) is zoomed as it first shows.
  if ((event->type() != QEvent::Polish && event->type() != QEvent::Show) || !watched->isWidgetType())
    return false;
  auto* window = static_cast<QWidget*>(watched);
  if (!window->isWindow() || window->property(kSettledProperty).toBool()) return false;
  // Full-screen windows are sized to the monitor; pop-ups that take their opener's font (a combo
  // box's list) grow with the opener.
  if (window->windowState().testFlag(Qt::WindowFullScreen) ||
      window->testAttribute(Qt::WA_WindowPropagation)) {
    LeaveAsDesigned(window);
    return false;
  }
  const float factor = factor_.ZoomFactor();
  if (factor <= 1.0f) return false;
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  Zoom(window, factor, screen->availableGeometry());
  return false;
}
