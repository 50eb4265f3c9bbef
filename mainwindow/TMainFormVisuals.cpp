// The main window's visualisations: the list the settings dialog shows (the operator's plug-ins
// from Visuals.ini, then the engine's built-in renderers), the plug-in started for the list's
// choice, and the command that steps through the choices.

#include "core/LibraryScanMode.h"
#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/ProcessValues.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/MainFormAssembly.h"
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/TSpectrumForm.h"
#include "mainwindow/visuals/VisualisationListFile.h"
#include "platform/log/Log.h"
#include "playback/Player.h"
#include "playback/TAudioHandler.h"
#include "playback/TSpectrumPanel.h"
#include "settings/AccessPasswords.h"
#include "settings/TSettingsForm.h"
#include "ui_TMainForm.h"

namespace {

const QString kSettingsSection = QStringLiteral("SettingsForm");

}  // namespace

// The main window's bars are the coloured kind, with an outline.
void MainFormAssembly::SetupVisualPanels() { ui_->SpectrumPanel1->SetColoredSpectrums(true); }

void MainFormAssembly::HandleVisuals() {
  Log::MethodScope scope(QStringLiteral("HandleVisuals"));
  QList<VisualisationEntry> entries =
      VisualisationListFile::Read(DATADIR + QStringLiteral("/Visuals.ini"), APPDIR);
  TAudioHandler& engine = parts_->player->Engine();
  QString name;
  QString identifier;
  for (int i = 0; engine.EnumerateVisualisation(i, name, identifier); ++i) entries.append({name, identifier});
  parts_->settingsForm->FillVisualisations(
      entries, TPropertyStorage::ReadInteger(kSettingsSection, QStringLiteral("VisualIndex"), -1),
      TPropertyStorage::ReadBool(kSettingsSection, QStringLiteral("Sonique"), false));
}

TSpectrumPanel* TMainForm::VisualisationPanel() const {
  if (OptionFlags::isPropertyOnAndEnabled(OptionCaption::kShowFullScreenVisualisationOnSecondaryMonitor))
    return GetFactory()->GetSpectrumForm()->SpectrumPanel();
  return ui_->SpectrumPanel1;
}

// The index only tells on from off: the plug-in is the list's selected item.
void TMainForm::SetVisualisation(int index) {
  Log::MethodScope scope(QStringLiteral("SetVisualisation"));
  TAudioHandler& engine = parts_->player->Engine();
  if (index == -1) {
    engine.SetVisualisationPlugin(QString(), 0, 0);
    return;
  }
  const TSpectrumPanel* panel = VisualisationPanel();
  engine.SetVisualisationPlugin(parts_->settingsForm->SelectedVisualisation(), panel->width(),
                                panel->height());
}

void TMainForm::VisualizationButton1Click() {
  Log::MethodScope scope(QStringLiteral("VisualizationButton1Click"));
  if (!Passwords().checkShortcutPassword() || LibraryScanMode.load() != 0) return;
  parts_->settingsForm->NextVisualisation();
}
