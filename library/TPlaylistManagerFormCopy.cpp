// Copy to device: the playlist's files go to a folder the operator picks, on
// a worker thread, while the progress panel sits over the window.
#include "core/Translator.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TRefreshForm.h"
#include "library/playlistmanager/DeviceCopy.h"
#include "platform/log/Log.h"
#include "ui_TPlaylistManagerForm.h"

bool TPlaylistManagerForm::IsCopyRunning() const { return deviceCopy_->IsRunning(); }

void TPlaylistManagerForm::CopyToDeviceButtonClick() {
  if (playlist_.Count() == 0 || deviceCopy_->IsRunning()) return;
  const QString folder = dialogs_->ChooseDeviceFolder(devicePath_);
  if (folder.isEmpty()) return;
  devicePath_ = folder;
  // The rows as they are now: editing the playlist meanwhile changes nothing of the copy.
  QStringList files;
  for (int row = 0; row < playlist_.Count(); ++row) {
    const TSongPtr& song = playlist_.RowAt(row).song;
    // A streamed song has no file to copy.
    files << (song->IsSpotify() ? QString() : song->GetFileName());
  }
  Log::message(QStringLiteral("Copy to device: <%1> songs to <%2>").arg(files.size()).arg(folder));
  copyPanel_ = partners_->ProgressPanel();
  if (TRefreshForm* panel = copyPanel_) {
    panel->SetTitle(Translate(QStringLiteral("Other"), QStringLiteral("Copying songs to device. Please wait...")));
    panel->ShowCentered(this);
    connect(panel, &TRefreshForm::CancelRequested, deviceCopy_.get(), &DeviceCopy::Cancel, Qt::UniqueConnection);
  }
  ui_->CopyToDeviceButton->setEnabled(false);
  deviceCopy_->Start(files, folder);
}

void TPlaylistManagerForm::FileStarted(const QString& fileName) {
  if (copyPanel_) copyPanel_->FileDone(fileName);
}

void TPlaylistManagerForm::CloseCopyPanel() {
  if (copyPanel_) copyPanel_->Close();
  copyPanel_ = nullptr;
}

void TPlaylistManagerForm::CopyEnded(const DeviceCopyResult& result) {
  CloseCopyPanel();
  ui_->CopyToDeviceButton->setEnabled(true);
  if (result.error.isEmpty()) {
    Log::message(QStringLiteral("Copy to device: <%1> copied, <%2> already there%3")
                     .arg(result.copied)
                     .arg(result.skipped)
                     .arg(result.cancelled ? QStringLiteral(", cancelled") : QString()));
    return;
  }
  // The files copied so far stay; the one that failed left nothing behind.
  Log::error(QStringLiteral("Exception during 'Copy to device': ") + result.error);
  dialogs_->Message(Tr(QStringLiteral("The copy to the device failed")) + QStringLiteral("\n") + result.error,
                    Tr(QStringLiteral("Copy to device")), 16);
}
