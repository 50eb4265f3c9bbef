// The skin's own buttons: made from the layout at every skin load, removed at
// the next one.

#include <QCoreApplication>

#include "controls/TQuivButton.h"
#include "core/Translator.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/input/SkinButtonDispatch.h"
#include "mainwindow/skin/ScreenScale.h"
#include "mainwindow/skin/SkinArchives.h"
#include "mainwindow/skin/SkinButtonKeys.h"
#include "mainwindow/skin/WindowSkin.h"
#include "platform/log/Log.h"

void TMainForm::LoadSkinButtons(const IniDocument& layout, const ScreenScale& scale) {
  const QSize design = parts_->skin->DesignSize();
  const QList<SkinButtonKeys> keys = SkinButtonKeys::Read(layout, design);
  if (keys.isEmpty()) return;
  // Button pictures are scaled with the design: one larger than the design
  // would be larger than the screen, so none is decoded larger.
  struct PictureBound {
    SkinArchives& archives;
    const QSize before;
    ~PictureBound() { archives.SetPictureBound(before); }
  } bound{*parts_->skinArchives, parts_->skinArchives->PictureBound()};
  parts_->skinArchives->SetPictureBound(bound.before.boundedTo(design));
  // More than one full-screen-video button: the last one is the button, and
  // every one is still deleted at the next load.
  QList<TQuivButton*> fullScreenButtons;
  for (const SkinButtonKeys& k : keys) {
    TQuivButton* button =
        parts_->assembly->CreateSkinButton(k.function, k.top, k.left, k.image, k.imageOver, k.imagePressed,
                                           k.imageDisabled, k.caption, k.hint, k.fontSize);
    const bool fullScreenVideo = k.function == SkinButtonDispatch::kFullScreenVideoFunction;
    if (fullScreenVideo) fullScreenVideoButton = button;
    button->hide();
    button->SetScaleFactor(scale.x, scale.y);
    parts_->skin->Rects().Put(button->objectName(), DesignFromBounds(button->geometry()));
    if (fullScreenVideo) {
      fullScreenButtons << button;
    } else {
      skinButtons << button;
    }
  }
  // The option list offers every button but the full-screen-video one.
  AddIconBarButtons();
  skinButtons << fullScreenButtons;
}

TQuivButton* MainFormAssembly::CreateSkinButton(const QString& function, int top, int left,
                                                const QString& image, const QString& imageOver,
                                                const QString& imagePressed, const QString& imageDisabled,
                                                const QString& caption, const QString& hint, int fontSize) {
  auto* button = new TQuivButton(window_);
  button->setObjectName(function);
  QObject::connect(button, &TQuivButton::OnClick, window_,
                   [this](TQuivButton* sender) { window_->ImgBtnClick(sender); });
  QObject::connect(button, &TQuivButton::OnDblClick, window_,
                   [this](TQuivButton* sender) { window_->ImgBtnDBLClick(sender); });
  if (!caption.isEmpty()) button->Title = Translate(caption);
  button->FontSize = fontSize;
  button->SetImage(window_->LoadImage(image));
  button->SetImageOver(window_->LoadImage(imageOver));
  button->SetImagePress(window_->LoadImage(imagePressed));
  button->SetImageDisabled(window_->LoadImage(imageDisabled));
  if (!hint.isEmpty()) button->setToolTip(Translate(hint));
  button->raise();
  button->move(left, top);
  return button;
}

void TMainForm::RemoveSkinButtons() {
  // Taken out of the window first, so nothing finds them any more; deleted
  // once control is back in the event loop, since the click of one of them
  // may be what loads the new skin.
  for (TQuivButton* button : std::as_const(skinButtons)) {
    parts_->skin->Rects().Remove(button->objectName());
    button->hide();
    button->setParent(nullptr);
  }
  RemoveIconBarButtons();
  for (TQuivButton* button : std::as_const(skinButtons)) button->deleteLater();
  skinButtons.clear();
  fullScreenVideoButton = nullptr;
}
