// The window's parts as the skin, the input and the tests reach them.
#include "mainwindow/MainFormParts.h"
#include "mainwindow/TMainForm.h"
#include "mainwindow/radio/RadioStationTree.h"
#include "mainwindow/skin/SkinArchives.h"

// Dereferenced without a null check, so the station tree must already be built when this is
// called.
RadioStationTree& TMainForm::RadioStations() { return *parts_->radioStations; }
QMenu* TMainForm::RadioMenu() const { return parts_->radioMenu; }
WindowSkin& TMainForm::Skin() { return *parts_->skin; }
const WindowSkin& TMainForm::Skin() const { return *parts_->skin; }
const QStringList& TMainForm::skinFiles() const { return parts_->skinArchives->SkinFiles(); }
// Lends a plain pointer; the parts keep ownership, so callers must not delete it.
CoinKeyInput* TMainForm::CoinKeys() { return parts_->coinKeys.get(); }
IdleState& TMainForm::Idle() { return parts_->idle; }
QTimer* TMainForm::secondTimer() const { return parts_->secondTimer; }
QTimer* TMainForm::spectrumTimer() const { return parts_->spectrumTimer; }
QTimer* TMainForm::securityTimer() const { return parts_->securityTimer; }
TBalloonHint* TMainForm::HintBalloon() const { return parts_->hintBalloon; }
// Also decides at exit whether position and size are saved, or only the full-screen position.
bool TMainForm::IsWindowed() const { return parts_->windowed; }
// While this is false, CleanUp skips SaveStateAtExit and only stops the library's workers.
bool TMainForm::Started() const { return parts_->started; }
bool TMainForm::SpectrumBusy() const { return parts_->spectrumBusy; }
// A plain flag, not a count: after two true calls, one false clears it.
void TMainForm::SetSpectrumBusy(bool busy) { parts_->spectrumBusy = busy; }
void TMainForm::SetDeviceStartup(DeviceStartup startup) { parts_->deviceStartup = std::move(startup); }
