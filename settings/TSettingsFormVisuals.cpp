// The visualisation choice of the "More Options" page: the list of plug-ins and built-in
// renderers, and the switch between the built-in bars ("Classic") and the list.

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/Translator.h"
#include "settings/OptionEffects.h"
#include "settings/OptionTargets.h"
#include "settings/TSettingsForm.h"
#include "ui_TSettingsForm.h"

void TSettingsForm::ConnectVisualChoice() {
  connect(ui_->visualComboBox, &QComboBox::currentIndexChanged, this, [this] { visualComboBoxChange(); });
  connect(ui_->visualSlider, &QPushButton::toggled, this, [this] { visualSliderStateChanged(); });
}

// The switch says which side it stands on; a list with nothing chosen shows
// the display in use, the built-in one, rather than a blank.
void TSettingsForm::ShowVisualMode() {
  ui_->visualSlider->setText(Translate(ui_->visualSlider->isChecked() ? QStringLiteral("Classic")
                                                                      : QStringLiteral("Choose from list")));
  ui_->visualComboBox->setPlaceholderText(Translate(QStringLiteral("Classic")));
}

void TSettingsForm::visualComboBoxChange() {
  int index = ui_->visualComboBox->currentIndex();
  if (index < 0 && !ui_->visualSlider->isChecked()) {
    const QSignalBlocker quiet(ui_->visualSlider);
    ui_->visualSlider->setChecked(true);
  }
  ShowVisualMode();
  if (index < 0 || ui_->visualSlider->isChecked()) index = -1;
  if (OptionTargets* targets = effects_->Targets()) targets->SetVisualisation(index);
}

void TSettingsForm::visualSliderStateChanged() { visualComboBoxChange(); }

void TSettingsForm::FillVisualisations(const QList<VisualisationEntry>& entries, int selected, bool fromList) {
  QComboBox* list = ui_->visualComboBox;
  const QSignalBlocker quietList(list);
  const QSignalBlocker quietSwitch(ui_->visualSlider);
  list->setUpdatesEnabled(false);
  list->clear();
  for (const VisualisationEntry& entry : entries) list->addItem(entry.name, entry.target);
  list->model()->sort(0);
  list->setCurrentIndex(selected >= 0 && selected < list->count() ? selected : -1);
  list->setUpdatesEnabled(true);
  ui_->visualSlider->setChecked(!fromList);
  ShowVisualMode();
}

bool TSettingsForm::VisualFromList() const { return !ui_->visualSlider->isChecked(); }

QString TSettingsForm::SelectedVisualisation() const { return ui_->visualComboBox->currentData().toString(); }

// Held quiet while it steps, so the choice is applied once, at the end, as it stands then.
void TSettingsForm::NextVisualisation() {
  QComboBox* list = ui_->visualComboBox;
  {
    const QSignalBlocker quietList(list);
    const QSignalBlocker quietSwitch(ui_->visualSlider);
    if (ui_->visualSlider->isChecked()) {
      list->setCurrentIndex(-1);
      ui_->visualSlider->setChecked(false);
    }
    if (list->currentIndex() == list->count() - 1)
      ui_->visualSlider->setChecked(true);
    else
      list->setCurrentIndex(list->currentIndex() + 1);
  }
  visualComboBoxChange();
}
