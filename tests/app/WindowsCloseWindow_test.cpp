// Every window the operator can open closes without a window manager: by
// Esc (the window's own Cancel or Close where one exists) and by a button of
// its own that a touch reaches.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <functional>

#include "core/TLanguageForm.h"
#include "core/TQuivFactory.h"
#include "core/TTranslationForm.h"
#include "library/TDuplicatesForm.h"
#include "library/TPlaylistManagerForm.h"
#include "library/TRenameFileForm.h"
#include "library/TRootNameForm.h"
#include "library/TSongSearchForm.h"
#include "library/TTagEditorForm.h"
#include "mainwindow/THelp1Form.h"
#include "network/TUpdatesForm.h"
#include "network/coverfinder/TCoverFinderForm.h"
#include "network/ripper/TMultibleEntriesForm.h"
#include "network/ripper/TRipperForm.h"
#include "playback/TAddRadioForm.h"
#include "playback/TVolumeForm.h"
#include "settings/TPasswordForm.h"
#include "settings/TPasswordNeededForm.h"
#include "settings/TSettingsForm.h"
#include "tests/app/LibraryWindowFixture.h"

namespace {

struct WindowCase {
  const char* name;
  std::function<QWidget*()> window;
  // The button inside the window that closes it.
  const char* closeButton;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class WindowsClose : public LibraryWindowFixture, public ::testing::WithParamInterface<WindowCase> {
 protected:
  void SetUp() override {
    LibraryWindowFixture::SetUp();
    writeLibrary({QStringLiteral("Alive")});
    form = std::make_unique<TMainForm>();
    form->ShowMainWindow();
    startUp(*form);
  }
  void TearDown() override {
    for (QWidget* window : QApplication::topLevelWidgets())
      if (window != form.get()) window->hide();
    form->CleanUp();
    form.reset();
    LibraryWindowFixture::TearDown();
  }
  // Shown as the operator sees it, non-modal so the test can go on.
  static QWidget* open(const WindowCase& c) {
    QWidget* window = c.window();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
  }

  std::unique_ptr<TMainForm> form;
};

// Esc wherever the focus stands: on the window or on any control that takes the focus.
TEST_P(WindowsClose, EscClosesItFromAnyOfItsControls) {
  QWidget* window = open(GetParam());
  ASSERT_TRUE(window->isVisible());
  QList<QWidget*> targets{window};
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (child->isVisibleTo(window) && child->isEnabled() && child->focusPolicy() != Qt::NoFocus)
      targets << child;
  }
  for (QWidget* target : targets) {
    SCOPED_TRACE(target->metaObject()->className() + std::string(" ") + target->objectName().toStdString());
    if (!window->isVisible()) open(GetParam());
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kWaitMs));
  }
}

TEST_P(WindowsClose, ItsOwnButtonClosesIt) {
  QWidget* window = open(GetParam());
  auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(GetParam().closeButton));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isVisible());
  EXPECT_TRUE(button->isEnabled());
  EXPECT_GE(std::min(button->width(), button->height()), 24) << "big enough to touch";
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, kWaitMs));
}

TQuivFactory& factory() { return *GetFactory(); }

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, WindowsClose,
    ::testing::Values(
        WindowCase{"Settings", [] { return static_cast<QWidget*>(factory().GetSettingsForm()); },
                   "SpeedButton2"},
        WindowCase{"Duplicates", [] { return static_cast<QWidget*>(factory().GetDuplicatesForm()); },
                   "CloseButton"},
        WindowCase{"PlaylistManager",
                   [] { return static_cast<QWidget*>(factory().GetPlaylistManagerForm()); }, "CloseButton"},
        WindowCase{"SongSearch", [] { return static_cast<QWidget*>(factory().GetSongSearchForm()); },
                   "CloseButton"},
        WindowCase{"Help", [] { return static_cast<QWidget*>(factory().GetHelpForm()); }, "CloseButton"},
        WindowCase{"RenameFile", [] { return static_cast<QWidget*>(factory().GetRenameFileForm()); },
                   "CloseButton"},
        WindowCase{"RootName", [] { return static_cast<QWidget*>(factory().GetRootNameForm()); },
                   "CloseButton"},
        WindowCase{"TagEditor", [] { return static_cast<QWidget*>(factory().GetTagEditorForm()); },
                   "CloseButton"},
        WindowCase{"Ripper", [] { return static_cast<QWidget*>(factory().GetRipperForm()); }, "CloseButton"},
        WindowCase{"MultipleEntries",
                   [] { return static_cast<QWidget*>(factory().GetMultibleEntriesForm()); }, "SpeedButton2"},
        WindowCase{"Updates", [] { return static_cast<QWidget*>(factory().GetUpdatesForm()); },
                   "CloseButton"},
        WindowCase{"CoverFinder", [] { return static_cast<QWidget*>(factory().GetCoverFinderForm()); },
                   "CloseButton"},
        WindowCase{"Volume", [] { return static_cast<QWidget*>(factory().GetVolumeForm()); }, "CloseButton"},
        WindowCase{"AddRadio", [] { return static_cast<QWidget*>(factory().GetAddRadioForm()); },
                   "CloseButton"},
        WindowCase{"Translation", [] { return static_cast<QWidget*>(factory().GetTranslationForm()); },
                   "CloseButton"},
        WindowCase{"Language", [] { return static_cast<QWidget*>(factory().GetLanguageForm()); },
                   "CloseButton"},
        WindowCase{"Password", [] { return static_cast<QWidget*>(factory().GetPasswordForm()); },
                   "CloseButton"},
        WindowCase{"PasswordNeeded", [] { return static_cast<QWidget*>(factory().GetPasswordNeededForm()); },
                   "CloseButton"}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
