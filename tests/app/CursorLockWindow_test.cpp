// The operator's cursor lock keeps the pointer inside the player's window from
// its first showing, through the settings dialog's one confinement. The option
// needs a second monitor; with one it is disabled and nothing is confined.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QList>
#include <QRect>

#include "core/OptionCaptions.h"
#include "core/TPropertyStorage.h"
#include "core/TQuivFactory.h"
#include "mainwindow/TMainForm.h"
#include "platform/pointer/PointerConfinement.h"
#include "settings/OptionEffects.h"
#include "settings/TSettingsForm.h"
#include "tests/app/MainWindowFixture.h"

class CursorLockWindowTest : public MainWindowFixture {
 protected:
  class RecordingPointer : public PointerConfinement {
   public:
    explicit RecordingPointer(QList<QRect>& asked) : asked_(asked) {}
    bool Confine(const QRect& bounds) override {
      asked_ << bounds;
      return true;
    }
    void Release() override {}

   private:
    QList<QRect>& asked_;
  };
};

TEST_F(CursorLockWindowTest, TheLockConfinesThePointerToTheWindowOnlyWhereASecondMonitorEnablesIt) {
  TPropertyStorage::WriteBool(QStringLiteral("PropertyList"),
                              OptionCaption::kLockMouseCursorInsideTheApplication + QStringLiteral("_On"),
                              true);
  QList<QRect> asked;
  TMainForm form;
  GetFactory()->GetSettingsForm()->Effects().SetPointerConfinement(std::make_unique<RecordingPointer>(asked));
  form.ShowMainWindow();
  const bool secondMonitor = QGuiApplication::screens().size() > 1;
  ASSERT_EQ(asked.size(), secondMonitor ? 1 : 0);
  if (secondMonitor) { EXPECT_EQ(asked.first(), form.frameGeometry()); }
  form.CleanUp();
}
