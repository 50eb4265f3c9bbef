#pragma once
// The "iPhone/iPad settings" and "Spotify settings" pages: the remote-control port, this
// machine's address for the phone, and the streaming switch.

#include <QObject>
#include <QString>

class InterfaceAddresses;
class ServicePagesTargets;
namespace Ui {
class TSettingsForm;
}

class ServicePages : public QObject {
  Q_OBJECT
 public:
  // The widgets and the address source outlive the pages.
  ServicePages(Ui::TSettingsForm& ui, const InterfaceAddresses& addresses, QObject* parent = nullptr);

  // Null until the main window exists.
  void SetTargets(ServicePagesTargets* targets) { targets_ = targets; }

  // The port is stored at once and the server listens on it.
  void portSpinnerSelectedValueChanged(int port);
  // The address page shows this machine's address each time it is opened.
  void PageControl1Change();
  // Only once the player is ready: on logs in with the page's account, off logs out; the
  // streaming root follows the switch.
  void spotifyEnabledSliderStateChanged(bool on);

  // The account of the streaming page, and whether its switch is on.
  bool StreamingSwitchOn() const;
  QString StreamingUserName() const;
  QString StreamingPassword() const;
  // A login ended: the progress bar goes; a failed one turns the switch off without asking for
  // a logout.
  void EndLoginProgress(bool switchOff);

 private:
  void tickStreamingRoot(bool on);

  Ui::TSettingsForm& ui_;
  const InterfaceAddresses& addresses_;
  ServicePagesTargets* targets_ = nullptr;
};
