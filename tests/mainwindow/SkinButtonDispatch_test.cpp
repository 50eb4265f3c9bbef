// The skin buttons' dispatcher: which command each function name runs, the
// names that run nothing, the arrow buttons' focused list, the full-screen
// video and the failures of the commands.

#include "mainwindow/input/SkinButtonDispatch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <stdexcept>
#include <string>

#include "core/ProcessValues.h"
#include "core/ShowMessageDialog.h"
#include "mainwindow/input/SkinButtonCommands.h"
#include "platform/log/Log.h"

class SkinButtonDispatchTest : public ::testing::Test {
 protected:
  using Command = SkinButtonCommands::Command;
  using List = SkinButtonCommands::List;

  // Records what the dispatcher had the window do; answers as set, and
  // throws from the call named in failing.
  struct Recorder : SkinButtonCommands {
    QStringList calls;
    bool browserFocused = false;
    bool songListFocused = false;
    bool video = false;
    QString failing;
    bool throwStd = true;

    void act(const QString& call) {
      calls << call;
      if (call != failing) return;
      if (throwStd) throw std::runtime_error("broken");
      throw 42;
    }
    void Run(Command command) override { act(QStringLiteral("Run %1").arg(int(command))); }
    bool HasFocus(List list) const override {
      return list == List::Browser ? browserFocused : songListFocused;
    }
    void MoveSelection(List list, bool up) override {
      act(QStringLiteral("Move %1 %2")
              .arg(list == List::Browser ? QStringLiteral("browser") : QStringLiteral("song list"),
                   up ? QStringLiteral("up") : QStringLiteral("down")));
    }
    bool PlayingVideo() const override { return video; }
    void FullScreenVideo() override { act(QStringLiteral("FullScreenVideo")); }
  };

  static QString run(Command command) { return QStringLiteral("Run %1").arg(int(command)); }

  SkinButtonDispatchTest() : closingBefore_(ApplicationClosing) {
    // A closing player answers its boxes unseen.
    ApplicationClosing = false;
    Log::memory().clear();
  }
  ~SkinButtonDispatchTest() override { ApplicationClosing = closingBefore_; }

  // The log lines whose text is text.
  static int logged(const QString& text) {
    int count = 0;
    for (const QString& line : Log::memory().toText().split(QLatin1Char('\n'))) {
      count += line.endsWith(QLatin1Char(' ') + text);
    }
    return count;
  }
  // The log lines that hold part.
  static int mentioned(const QString& part) { return Log::memory().toText().count(part); }

  static std::string said(const QStringList& calls) {
    return calls.join(QStringLiteral(" | ")).toStdString();
  }

  // Clicks name while an answerer closes each message box it sees; the
  // boxes as "caption: text".
  QStringList clickAnswering(const QString& name) {
    QStringList boxes;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&boxes] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boxes << box->windowTitle() + QStringLiteral(": ") + box->text();
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        AnswerOpenDialogs();
      }
    });
    answerer.start(10);
    dispatch.Click(name);
    return boxes;
  }

  Recorder recorder;
  SkinButtonDispatch dispatch{recorder};

 private:
  bool closingBefore_;
};

TEST_F(SkinButtonDispatchTest, EveryFunctionNameRunsItsCommandOnce) {
  const struct {
    const char* name;
    Command command;
  } cases[] = {
      {"SettingsFunction", Command::Settings},
      {"NextSongFunction", Command::PlayNext},
      {"PauseFunction", Command::Pause},
      {"RandomSelect10Function", Command::RandomSelect10},
      {"SearchFunction", Command::FindSong},
      {"ClearPlaylistFunction", Command::ClearPlaylist},
      {"ResetPlaylistFunction", Command::ResetPlaylist},
      {"ShowPlaylistFunction", Command::ShowPlaylist},
      {"RadioQuivboxToggleFunction", Command::RadioToggle},
      {"CDRipperFunction", Command::CDRipper},
      {"ChangeVisualizationFunction", Command::ChangeVisualization},
      {"ChangeVolumeFunction", Command::ChangeVolume},
      {"VolumeUpFunction", Command::VolumeUp},
      {"VolumeDownFunction", Command::VolumeDown},
      {"HelpFunction", Command::Help},
      {"MinimizeFunction", Command::Minimize},
      {"ExitFunction", Command::Exit},
      {"PreviousSongFunction", Command::PlayPreviousSong},
      {"SleepFunction", Command::SleepTimer},
      {"ShutdownFunction", Command::Shutdown},
      {"PlayNowFunction", Command::PlayNow},
      {"SelectAllFunction", Command::SelectAll},
      {"DeSelectAllFunction", Command::DeSelectAll},
      {"IncrementSongPositionFunction", Command::IncrementSongPosition},
      {"DecrementSongPositionFunction", Command::DecrementSongPosition},
      {"MonitorOffFunction", Command::MonitorOff},
  };
  recorder.browserFocused = true;
  recorder.video = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.calls.clear();
    Log::memory().clear();
    const QString name = QLatin1String(c.name);
    dispatch.Click(name);
    EXPECT_EQ(said(recorder.calls), said({run(c.command)}));
    EXPECT_EQ(logged(QStringLiteral("ImgBtnClick: Called with function <") + name + QStringLiteral(">")), 1);
  }
  // The names that act on the lists and the player, with a focused browser and a video playing.
  const struct {
    const char* name;
    const char* call;
  } others[] = {
      {"MoveUpFunction", "Move browser up"},
      {"MoveDownFunction", "Move browser down"},
      {"FullScreenVideoFunction", "FullScreenVideo"},
  };
  for (const auto& c : others) {
    SCOPED_TRACE(c.name);
    recorder.calls.clear();
    dispatch.Click(QLatin1String(c.name));
    EXPECT_EQ(said(recorder.calls), c.call);
  }
}

TEST_F(SkinButtonDispatchTest, NamesOfNoFunctionAreOnlyLogged) {
  recorder.browserFocused = true;
  recorder.video = true;
  for (const char* name : {"RadioQuivBoxToggleFunction", "FooFunction", "settingsfunction", "Settings",
                           "SettingsFunction ", ""}) {
    SCOPED_TRACE(name);
    Log::memory().clear();
    dispatch.Click(QLatin1String(name));
    EXPECT_TRUE(recorder.calls.isEmpty()) << said(recorder.calls);
    EXPECT_EQ(logged(QStringLiteral("ImgBtnClick: Called with function <%1>").arg(QLatin1String(name))), 1);
    EXPECT_EQ(mentioned(QStringLiteral("An error occured")), 0);
  }
}

TEST_F(SkinButtonDispatchTest, TheArrowButtonsMoveOnlyTheFocusedList) {
  const struct {
    const char* name;
    bool browser;
    bool songList;
    QStringList calls;
  } cases[] = {
      {"queue focused", false, false, {}},
      {"browser focused", true, false, {"Move browser up", "Move browser down"}},
      {"song list focused", false, true, {"Move song list up", "Move song list down"}},
      {"both claim it: the browser", true, true, {"Move browser up", "Move browser down"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorder.calls.clear();
    recorder.browserFocused = c.browser;
    recorder.songListFocused = c.songList;
    dispatch.Click(QStringLiteral("MoveUpFunction"));
    dispatch.Click(QStringLiteral("MoveDownFunction"));
    EXPECT_EQ(said(recorder.calls), said(c.calls));
  }
}

TEST_F(SkinButtonDispatchTest, FullScreenVideoOnlyWhileAVideoPlays) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video ? "video" : "no video");
    recorder.calls.clear();
    recorder.video = video;
    dispatch.Click(QStringLiteral("FullScreenVideoFunction"));
    EXPECT_EQ(said(recorder.calls), video ? "FullScreenVideo" : "");
  }
}

TEST_F(SkinButtonDispatchTest, AFailingCommandIsLoggedAndGoesNoFurther) {
  recorder.songListFocused = true;
  const struct {
    const char* name;
    QString failing;
  } cases[] = {
      {"PauseFunction", run(Command::Pause)},
      {"MoveDownFunction", QStringLiteral("Move song list down")},
  };
  for (bool throwStd : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (throwStd ? ", a std::exception" : ", something else"));
      recorder.calls.clear();
      recorder.failing = c.failing;
      recorder.throwStd = throwStd;
      Log::memory().clear();
      QStringList boxes;
      EXPECT_NO_THROW(boxes = clickAnswering(QLatin1String(c.name)));
      EXPECT_EQ(said(recorder.calls), c.failing.toStdString());
      EXPECT_TRUE(boxes.isEmpty()) << said(boxes);
      EXPECT_EQ(logged(QStringLiteral("An error occured while executing button function <%1>")
                           .arg(QLatin1String(c.name))),
                1);
    }
  }
}

TEST_F(SkinButtonDispatchTest, AFailingFullScreenVideoIsToldInAnErrorBox) {
  recorder.video = true;
  recorder.failing = QStringLiteral("FullScreenVideo");
  for (bool throwStd : {true, false}) {
    SCOPED_TRACE(throwStd ? "a std::exception" : "something else");
    recorder.throwStd = throwStd;
    Log::memory().clear();
    QStringList boxes;
    EXPECT_NO_THROW(boxes = clickAnswering(QStringLiteral("FullScreenVideoFunction")));
    EXPECT_EQ(said(boxes), "Error: Error starting fullscreen video!");
    EXPECT_EQ(logged(QStringLiteral("Error starting fullscreen video")), 1);
    EXPECT_EQ(mentioned(QStringLiteral("An error occured")), 0);
  }
}
