/*
 * Fills one palette with fixed dark colours, gives it to the window for its children to inherit,
 * then restyles the push buttons under the top bar.
 */
#include "library/playlistmanager/ManagerLook.h"

#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace ManagerLook {

void Apply(QWidget* window, QWidget* topBar) {
  const QColor background(0x10, 0x16, 0x1e);
  const QColor rows(0x18, 0x20, 0x2c);
  const QColor otherRows(0x1c, 0x26, 0x33);
  const QColor text(0xf0, 0xf4, 0xf8);
  const QColor button(0x24, 0x34, 0x4a);
  const QColor selection(0x34, 0x50, 0x6e);
  const QColor lines(0x34, 0x40, 0x4e);
  const QColor edges(0x5a, 0x70, 0x88);
  const QColor disabledText(0x5a, 0x68, 0x78);

  // Starting from the window's own palette keeps the roles not set below.
  QPalette look = window->palette();
  look.setColor(QPalette::Window, background);
  look.setColor(QPalette::Base, rows);
  look.setColor(QPalette::AlternateBase, otherRows);
  look.setColor(QPalette::Text, text);
  look.setColor(QPalette::WindowText, text);
  look.setColor(QPalette::ButtonText, text);
  look.setColor(QPalette::BrightText, text);
  look.setColor(QPalette::Button, button);
  look.setColor(QPalette::Highlight, selection);
  look.setColor(QPalette::HighlightedText, Qt::white);
  look.setColor(QPalette::PlaceholderText, disabledText);
  look.setColor(QPalette::Light, edges);
  look.setColor(QPalette::Midlight, edges);
  look.setColor(QPalette::Mid, lines);
  look.setColor(QPalette::Dark, lines);
  look.setColor(QPalette::Shadow, Qt::black);
  // Setting a role without a group sets it for every group, the disabled one too, so the dimmed
  // text has to come after the general colours.
  for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
    look.setColor(QPalette::Disabled, role, disabledText);
  window->setPalette(look);
  window->setAutoFillBackground(true);

  // The search takes in nested buttons, but a button added to the bar after this call keeps its
  // usual look.
  for (QPushButton* command : topBar->findChildren<QPushButton*>()) {
    command->setFlat(true);
    QFont bold = command->font();
    bold.setBold(true);
    bold.setPointSize(11);
    command->setFont(bold);
  }
}

}  // namespace ManagerLook
