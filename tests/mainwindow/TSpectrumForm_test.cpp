// The second-monitor window idle: its player's control bar follows the video-controls option.

#include "mainwindow/TSpectrumForm.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/OptionCaptions.h"
#include "core/OptionFlags.h"
#include "core/TOptionListModel.h"
#include "platform/video/VideoControlBar.h"
#include "platform/video/VideoPlayer.h"

namespace {

class SpectrumFormVideoBar : public ::testing::TestWithParam<bool> {};

TEST_P(SpectrumFormVideoBar, FollowsTheOptionEachTimeTheWindowShows) {
  const bool on = GetParam();
  TOptionListModel options(QStringList{OptionCaption::kShowVideoControls});
  options.TranslateRows([](const QString& text) { return text; });
  TSpectrumForm form(nullptr);
  auto* player = dynamic_cast<VideoPlayer*>(form.Player());
  ASSERT_NE(player, nullptr);
  auto* bar = player->findChild<VideoControlBar*>();
  ASSERT_NE(bar, nullptr);
  // Shown once with the option the other way, then with the one under test: the bar follows it.
  for (const bool option : {!on, on}) {
    OptionFlags::setProperty(OptionCaption::kShowVideoControls, option, true);
    form.show();
    EXPECT_EQ(player->uiMode(), option ? QStringLiteral("full") : QStringLiteral("none"));
    EXPECT_EQ(bar->isVisibleTo(&form), option);
    form.hide();
  }
}

INSTANTIATE_TEST_SUITE_P(Option, SpectrumFormVideoBar, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "controlsOn" : "controlsOff");
                         });

}  // namespace
