// The engine's visualisation on the "No sound" device: a running visual draws the song that
// plays and follows each new main, karaoke and radio channel; plug-ins load only from the program
// folder; the FFT read of the active channel; resizing and the list of built-ins.

#include <QDir>
#include <QFile>
#include <QImage>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/ProcessValues.h"
#include "platform/log/Log.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/support/ImagePixels.h"

namespace {

// Opaque black in ARGB, the background of the built-in visuals; a pixel of another colour counts
// as drawn.
constexpr uint32_t kBlack = 0xFF000000u;

// PlayRadio() needs a listener; these tests look at the picture and the FFT, so changes of
// metadata are ignored.
class SilentListener : public RadioMetadataListener {
 public:
  void RadioMetadataChanged() override {}
};

// The tests start a visual, play a song and judge the frames that DrawSpectrum() fills by their
// pixels. The sound moves with advance() and the picture with each DrawSpectrum() call, so both
// are needed before a frame shows a new song.
class EngineVisuals : public AudioEngineTest {
 protected:
  static int pixelsNot(const QImage& image, uint32_t colour) { return imagepixels::CountOther(image, colour); }

  // The column whose drawing reaches highest: where the bar graph's tallest bar stands.
  static int tallestColumn(const QImage& image) {
    // Goes down row by row and returns the first pixel that is not black, so of equally high bars
    // the leftmost wins. An all-black image gives -1.
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x)
        if (row[x] != kBlack) return x;
    }
    return -1;
  }

  static int loudestBin(const std::vector<float>& magnitudes) {
    // Of equal magnitudes the lowest bin is returned.
    return static_cast<int>(std::max_element(magnitudes.begin(), magnitudes.end()) - magnitudes.begin());
  }

  // Several frames, so what lingers of an earlier song (bars fall back, their caps linger before
  // they fall) has gone down; the last one.
  QImage drawFrames(int count) {
    QImage frame;
    // EXPECT_TRUE, because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    for (int i = 0; i < count; ++i) EXPECT_TRUE(engine->DrawSpectrum(frame));
    return frame;
  }

  SilentListener listener;
};

TEST_F(EngineVisuals, ARunningVisualisationDrawsTheSongAndFollowsTheNextOne) {
  // The visual is started before the song, so the engine has to attach it to the channel that
  // PlaySong() opens.
  engine->SetVisualisationPlugin(QStringLiteral("builtin:bars"), 640, 200);
  ASSERT_GT(engine->PlaySong(writeSong("low.wav", 5.0, 0.5, 0.5), kFlat, 0), 0);
  advance(200.0);
  QImage frame = drawFrames(1);
  ASSERT_EQ(frame.size(), QSize(640, 200));
  EXPECT_EQ(frame.format(), QImage::Format_ARGB32);
  // More than 1% of the picture, 1280 of 128000 pixels, so a few stray dots do not pass as a
  // drawing.
  EXPECT_GT(pixelsNot(frame, kBlack), 640 * 200 / 100);
  // Octave-spaced bands from about 21 Hz: 1 kHz stands a little past the middle...
  EXPECT_GT(tallestColumn(frame), 640 * 45 / 100);
  // The two limits are columns 288 and 416 of 640.
  EXPECT_LT(tallestColumn(frame), 640 * 65 / 100);

  // ...8 kHz well to the right of it: the next song's channel is the one drawn.
  ASSERT_GT(engine->PlaySong(writeSong("high.wav", 5.0, 0.5, 0.5, -1.0, 8000.0), kFlat, 0), 0);
  advance(200.0);
  // Forty frames let the 1 kHz bar of the song before sink; with a single frame it could still be
  // the tallest. The 8 kHz bar must then stand between columns 499 and 588.
  frame = drawFrames(40);
  EXPECT_GT(tallestColumn(frame), 640 * 78 / 100);
  EXPECT_LT(tallestColumn(frame), 640 * 92 / 100);

  engine->SetVisualisationPlugin(QString(), 640, 200);
  // The false return is how these tests tell that no visual is running.
  EXPECT_FALSE(engine->DrawSpectrum(frame));
}

TEST_F(EngineVisuals, KaraokeAndRadioChannelsAreDrawnToo) {
  struct Case {
    const char* what;
    bool karaoke;
  };
  for (const Case& c : {Case{"karaoke", true}, Case{"radio", false}}) {
    SCOPED_TRACE(c.what);
    engine->StopAll();
    engine->SetVisualisationPlugin(QStringLiteral("builtin:scope"), 320, 100);
    QImage frame;
    // A running visual draws even when no channel plays; the frame is then all black, which gives
    // the later pixel count its zero point.
    ASSERT_TRUE(engine->DrawSpectrum(frame));
    EXPECT_EQ(pixelsNot(frame, kBlack), 0) << "nothing plays yet";
    const QString song = writeSong(QStringLiteral("%1.wav").arg(c.what), 5.0, 0.5, 0.5);
    if (c.karaoke) {
      ASSERT_GT(engine->PlayKaraokeSong(song, kFlat, 0), 0);
    } else {
      // A local file serves as the station, so the test needs no network.
      engine->PlayRadio(song, kFlat, listener);
    }
    // A karaoke song is found under the main stream's handle and a station under its own. The
    // check keeps a channel that failed to open from looking like a drawing error.
    ASSERT_NE(c.karaoke ? engine->GetMainStream() : engine->GetRadioStream(), 0u);
    advance(300.0);
    ASSERT_TRUE(engine->DrawSpectrum(frame));
    // More than 320 pixels is more than one for each column of the picture.
    EXPECT_GT(pixelsNot(frame, kBlack), 320);
  }
}

TEST_F(EngineVisuals, TheFftReadsTheMainChannelBeforeTheRadio) {
  // 4096 frames give 2048 magnitudes. The filler of -1 lies below any real magnitude, so a bin
  // left unwritten cannot be the loudest.
  std::vector<float> magnitudes(2048, -1.0f);
  EXPECT_EQ(engine->GetFFTData(magnitudes.data()), -1) << "nothing plays";

  struct Case {
    const char* what;
    bool song, radio;
    int bin;
  };
  // A song at 1 kHz (bin 1000 * 4096 / 44100 = 92.9), a station at 3 kHz (bin 278.6).
  const Case cases[] = {
      {"a song", true, false, 93}, {"a station", false, true, 279}, {"both", true, true, 93}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine->StopAll();
    if (c.song) {
      ASSERT_GT(engine->PlaySong(writeSong("song.wav", 5.0, 0.5, 0.5), kFlat, 0), 0);
    }
    if (c.radio) engine->PlayRadio(writeSong("station.wav", 5.0, 0.5, 0.5, -1.0, 3000.0), kFlat, listener);
    advance(200.0);
    // Refilled in each pass, so that the values of the case before cannot satisfy this one.
    std::fill(magnitudes.begin(), magnitudes.end(), -1.0f);
    const int bytes = engine->GetFFTData(magnitudes.data());
    // 4096 frames of the channel: 16-bit stereo for the song, mono for the station.
    EXPECT_EQ(bytes, c.song ? 4096 * 4 : 4096 * 2);
    EXPECT_EQ(loudestBin(magnitudes), c.bin);
    // The limit is below 0.5 because the tones fall between two bins (92.9 and 278.6), which
    // spreads part of their level to the neighbours.
    EXPECT_GT(magnitudes[c.bin], 0.3) << "a tone at half of full scale";
  }
  engine->StopAll();
  EXPECT_EQ(engine->GetFFTData(magnitudes.data()), -1);
}

TEST_F(EngineVisuals, ResizeSpectrumFitsTheRunningVisualAndLogsItsCourse) {
  // The pass without a visual comes first: resizing must log its course then too. The second pass
  // leaves the visual running for the size check after the loop.
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running);
    if (running) engine->SetVisualisationPlugin(QStringLiteral("builtin:scope"), 320, 100);
    // Cleared in each pass, so the positions found below belong to this call.
    Log::memory().clear();
    engine->ResizeSpectrum(200, 120);
    const QString log = Log::memory().toText();
    const qsizetype called = log.indexOf(QStringLiteral("ResizeSpectrum called"));
    EXPECT_GE(called, 0) << log.toStdString();
    // indexOf() gives -1 for a missing text, so this fails both when "done" is absent and when it
    // comes before "called".
    EXPECT_GT(log.indexOf(QStringLiteral("ResizeSpectrum done")), called) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("ResizeSpectrum exception")));
  }
  QImage frame;
  ASSERT_TRUE(engine->DrawSpectrum(frame));
  EXPECT_EQ(frame.size(), QSize(200, 120));
}

TEST_F(EngineVisuals, EnumerationListsTheBuiltInsThenEnds) {
  QStringList names, identifiers;
  QString name, identifier;
  for (int index = 0; engine->EnumerateVisualisation(index, name, identifier); ++index) {
    names << name;
    identifiers << identifier;
    // Ends the test if the enumeration does not stop by itself.
    ASSERT_LT(index, 10);
  }
  EXPECT_EQ(names, QStringList({"Bars", "Scope"}));
  EXPECT_EQ(identifiers, QStringList({"builtin:bars", "builtin:scope"}));
}

TEST_F(EngineVisuals, PluginsLoadFromTheProgramFolderOnlyAndAFailureLeavesNoneRunning) {
  // APPDIR is global; the scoped value puts the old folder back when the test ends, also after a
  // failed ASSERT.
  ScopedValue<QString> appDir(APPDIR);
  APPDIR = folder.filePath(QStringLiteral("app"));
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("app/visuals")));
  const QString inside = folder.filePath(QStringLiteral("app/visuals/plugin.so"));
  const QString outside = folder.filePath(QStringLiteral("plugin.so"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN), inside));
  // The same plug-in lies in both places, so the folder alone decides whether it loads.
  ASSERT_TRUE(QFile::copy(QStringLiteral(QORVANE_TEST_VISUAL_PLUGIN), outside));

  engine->SetVisualisationPlugin(inside, 64, 32);
  QImage frame;
  ASSERT_TRUE(engine->DrawSpectrum(frame));
  EXPECT_EQ(frame.pixel(10, 10), 0xFF20C040u) << "the plug-in's colour";

  struct Case {
    const char* what;
    QString path;
    const char* logged;
  };
  // The second path begins with the program folder, yet its two ".." lead to the copy outside, so
  // comparing the start of the unresolved path would not be enough.
  const Case cases[] = {
      {"outside the program folder", outside, "lies outside the plug-in folder"},
      {"leaving it with ..", APPDIR + QStringLiteral("/visuals/../../plugin.so"),
       "lies outside the plug-in folder"},
      {"an unknown built-in", QStringLiteral("builtin:fireworks"), "there is no built-in renderer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A built-in runs before each attempt, so that the failed DrawSpectrum() below proves it was
    // stopped and not that none had been started.
    engine->SetVisualisationPlugin(QStringLiteral("builtin:bars"), 64, 32);
    Log::memory().clear();
    engine->SetVisualisationPlugin(c.path, 64, 32);
    EXPECT_FALSE(engine->DrawSpectrum(frame)) << "the one before was stopped";
    const QString log = Log::memory().toText();
    EXPECT_TRUE(log.contains(QString::fromLatin1(c.logged))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("SetVisualisationPlugin: \"%1\" did not start").arg(c.path)));
  }
}

}  // namespace
