/*
 * Paints three small icons in code and picks one for a song. The constructor runs each draw
 * function through drawnIcon once. For then hands out references to those stored icons, so asking
 * for every table row paints nothing, and the references last as long as this object.
 */
#include "library/SongKindIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kIconSize = 16;

QIcon drawnIcon(void (*draw)(QPainter&)) {
  QPixmap picture(kIconSize, kIconSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  draw(painter);
  // The painter must let go of the pixmap before the icon takes it.
  painter.end();
  return QIcon(picture);
}

// A film frame with its sprocket holes.
void drawVideo(QPainter& painter) {
  painter.fillRect(QRect(1, 3, 14, 10), QColor(0x4a, 0x90, 0xe2));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  // x takes 2, 6, 10 and 14; rows 4 and 11 lie one pixel inside the frame's rows 3 to 12.
  for (int x = 2; x < 15; x += 4) {
    painter.drawRect(x, 4, 2, 1);
    painter.drawRect(x, 11, 2, 1);
  }
}

// A microphone: the song sings along with its graphics.
void drawKaraoke(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xf5, 0xa6, 0x23));
  painter.drawEllipse(QRectF(4.5, 1, 7, 7));
  painter.setPen(QPen(QColor(0xf5, 0xa6, 0x23), 2));
  painter.drawLine(QPointF(8, 8), QPointF(8, 15));
}

// A quaver.
void drawAudio(QPainter& painter) {
  const QColor green(0x7e, 0xd3, 0x21);
  painter.setPen(Qt::NoPen);
  painter.setBrush(green);
  painter.drawEllipse(QRectF(2, 10, 6, 5));
  painter.setPen(QPen(green, 2));
  painter.drawLine(QPointF(7.5, 12), QPointF(7.5, 2));
  painter.drawLine(QPointF(7.5, 2), QPointF(13, 5));
}

}  // namespace

SongKindIcons::SongKindIcons()
    : video_(drawnIcon(drawVideo)), karaoke_(drawnIcon(drawKaraoke)), audio_(drawnIcon(drawAudio)) {}

const QIcon& SongKindIcons::For(TSong& song) const {
  // Tested first, so a video gets its icon without HasCdg being asked.
  if (song.IsVideo()) return video_;
  // Only local files have karaoke graphics beside them.
  if (!song.IsSpotify() && song.HasCdg()) return karaoke_;
  return audio_;
}
