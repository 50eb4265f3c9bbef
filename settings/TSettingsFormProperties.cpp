// The settings dialog's option list: its look, its effects and the skin's
// buttons among its rows.

#include <QListView>
#include <QWidget>

#include "core/OptionCaptions.h"
#include "core/TOptionListModel.h"
#include "core/TPropertyStorage.h"
#include "platform/log/Log.h"
#include "settings/OptionEffects.h"
#include "settings/PropertyRowDelegate.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

namespace {
const QString kButtonsSection = QStringLiteral("Buttons");
const QString kStateSuffix = QStringLiteral("_On");
}  // namespace

void TSettingsForm::SetupPropertyList() {
  QListView* list = ui_->propertyListView;
  list->setItemDelegate(new PropertyRowDelegate(list));
  list->setUniformItemSizes(true);
  list->setSpacing(0);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette black = list->palette();
  black.setColor(QPalette::Base, Qt::black);
  black.setColor(QPalette::Text, Qt::white);
  list->setPalette(black);
  effects_ = std::make_unique<OptionEffects>(*this, *propertyList_);
}

void TSettingsForm::WireOptionEffects() {
  // Until now the checks were only read and set; from here a change acts on the program.
  if (effectsWired_) return;
  effectsWired_ = true;
  connect(propertyList_, &TOptionListModel::clickCheck, this, &TSettingsForm::propertyListBoxClickCheck,
          Qt::DirectConnection);
}

void TSettingsForm::propertyListBoxClickCheck() { effects_->Apply(); }

void TSettingsForm::SetOptionTargets(OptionTargets* targets) { effects_->SetTargets(targets); }

void TSettingsForm::AddIconBarButtons(const QList<QWidget*>& buttons) {
  const int header = propertyList_->FindProperty(OptionCaption::kHeaderButtons);
  if (header < 0) return;
  for (int i = 0; i < buttons.size(); ++i) {
    QWidget* button = buttons[i];
    const bool on = TPropertyStorage::ReadBool(kButtonsSection, button->objectName() + kStateSuffix, true);
    propertyList_->InsertButtonRow(header + 1 + i, button->objectName(), button->toolTip(), on);
    button->setVisible(on);
  }
}

void TSettingsForm::RemoveIconBarButtons(const QList<QWidget*>& buttons) {
  // Only a button's own row goes, even when an option shows the same text.
  for (const QWidget* button : buttons) {
    for (int row = 0; row < propertyList_->rowCount(); ++row) {
      if (propertyList_->isRowButton(row) && propertyList_->rowText(row) == button->toolTip()) {
        propertyList_->RemoveRow(row);
        break;
      }
    }
  }
}
