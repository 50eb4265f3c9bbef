#pragma once
// What the remote-control and streaming pages of the settings dialog change outside the dialog:
// the remote-control server, the streaming session and the search window's streaming buttons.
// The main window implements it and hands it to the dialog; until then those changes stay on
// the page.

#include <QString>

class ServicePagesTargets {
 public:
  virtual ~ServicePagesTargets() = default;

  // The library is imported and the player takes guests ("Application Ready").
  virtual bool ApplicationReady() const = 0;
  // The remote-control server closes every connection and listens again on the stored port.
  virtual void RestartRemoteControl() = 0;
  virtual void StreamingLogin(const QString& userName, const QString& password) = 0;
  virtual void StreamingLogout() = 0;
  virtual void SetSearchStreamingButtonsVisible(bool visible) = 0;
};
