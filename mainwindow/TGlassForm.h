#pragma once
// The overlay message window shown over the player.
// Created once by the object factory, which also deletes it at exit; it has
// no Qt parent, so nothing else deletes it.

#include <QWidget>

class TGlassForm : public QWidget {
  Q_OBJECT
 public:
  explicit TGlassForm(QWidget* owner = nullptr);
  ~TGlassForm() override;
};
