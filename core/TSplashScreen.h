#pragma once
// The start-up picture. It also carries the program version, which the entry
// routine reads from its VersionLabel.

#include <QWidget>
#include <memory>

class QLabel;
namespace Ui {
class TSplashScreen;
}

class TSplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashScreen(QWidget* owner = nullptr);
  ~TSplashScreen() override;

  QLabel* VersionTitleLabel() const;
  QLabel* VersionLabel() const;
  QLabel* betaLabel() const;

  // A click on the window or its shape only hides it; start-up goes on.
  void FormClick();
  bool FormCloseQuery();

  // The version text for the label: four dot-separated single digits, or
  // "0.0.0.0" (logged) when the build's version is not of that form.
  static QString VersionText(const QString& compiledVersion);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui::TSplashScreen> ui_;
};
