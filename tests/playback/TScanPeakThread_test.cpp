#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <functional>

#include "controls/TBrowseTree.h"
#include "core/ProcessValues.h"
#include "library/BrowseTreeTarget.h"
#include "library/ImportState.h"
#include "library/LibraryCleanUp.h"
#include "library/LibraryFile.h"
#include "library/LibraryImport.h"
#include "platform/log/Log.h"
#include "playback/AudioValues.h"
#include "tests/playback/AudioEngineFixture.h"
#include "tests/playback/QueueFixture.h"
#include "tests/support/CountingSongStop.h"

using namespace queuetest;

namespace {

bool logHas(const QString& text) { return Log::memory().toText().contains(text); }

bool waitForLog(const QString& text, int timeoutMs = 10000) {
  return QTest::qWaitFor([&] { return logHas(text); }, timeoutMs);
}

// The master queue's scanner on a real engine (the "No sound" device) and the settings' values.
class Scanner : public AudioEngineTest, public QueueRig {
 protected:
  void SetUp() override {
    AudioEngineTest::SetUp();
    host.isNormalizerOn = [this] { return values.IsNormalizerOn(); };
    host.isEqualizerOn = [this] { return values.IsEqualizerOn(); };
    engine->SetHost(host);
    Log::memory().clear();
  }

  void TearDown() override {
    ownQueue.reset();  // joins the scanner before the engine goes
    engine->SetHost(DefaultAudioEngineHost::Instance());
    ApplicationClosing.store(false);
    AudioEngineTest::TearDown();
  }

  void startScanner() {
    PeakScanSources sources;
    sources.window = &window;
    sources.engine = engine.get();
    sources.values = &values;
    QueueRig::startScanner(sources);
  }

  TSongPtr songOf(const QString& path) {
    return std::make_shared<TSong>(QFileInfo(path).baseName(), "Artist", "Album", path, "", "", "", "Pop", 10,
                                   0);
  }

  // A short stereo WAV of silence with the given samples placed in it.
  TSongPtr songWithSamples(const QString& name, std::initializer_list<std::pair<int, qint16>> placed) {
    std::vector<qint16> samples(2 * 4410, 0);
    for (const auto& [index, value] : placed) samples[index] = value;
    return songOf(writeSamples(name, samples));
  }

  // The loudest sample of a song as the engine plays it on the "No sound" device with the bands and
  // reverb of the settings, normaliser off and volumes full: what the listener hears, measured
  // apart from the scan.
  int heardPeak(const QString& path, double seconds) {
    TEqualizerValues played = values.GetEqualizerValues(false);
    played[EqualizerIndex::kStreamVolume] = 100;
    played[EqualizerIndex::kMasterVolume] = 100;
    const bool normalizer = values.IsNormalizerOn();
    values.SetNormalizerOn(false);
    output->takeCapture();
    engine->PlaySong(path, played, 0);
    advance(seconds * 1000 + 200);
    const double peak = peakOf(output->takeCapture());
    engine->StopAll();
    values.SetNormalizerOn(normalizer);
    return static_cast<int>(std::lround(peak * 32768));
  }

  AudioValues values;
  ScriptedEngineHost host;
  WindowPresenceDouble window{true};
};

TEST_F(Scanner, PicksGetTheLargestMagnitudeAsTheirPeak) {
  struct Case {
    const char* name;
    std::initializer_list<std::pair<int, qint16>> samples;
    int peak;
  };
  const Case cases[] = {
      {"peak.wav", {{100, 12345}, {101, -12000}, {5000, 3}}, 12345},
      {"silence.wav", {}, 0},
      {"minimum.wav", {{10, -32768}, {11, 20000}, {7000, -19999}}, 20000},
      {"negative.wav", {{8000, -31000}, {8001, 30999}}, 31000},
  };
  startScanner();
  QList<TSongPtr> songs;
  for (const Case& c : cases) songs << songWithSamples(QString::fromLatin1(c.name), c.samples);
  pick(songs);
  ASSERT_TRUE(waitForScanner());
  for (int i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(songs[i]->GainFactor.load(), cases[i].peak) << cases[i].name;
    EXPECT_TRUE(logHas(QStringLiteral("ScanPeakSongs: Handled song=") + songs[i]->GetFileName()));
  }
  EXPECT_EQ(titlesOf(queue->ReadySongs()), titlesOf(songs));
}

// The scan hears the settings' equaliser, as a guest pick will be played.
TEST_F(Scanner, TheScanUsesTheEqualiserOfTheSettings) {
  values.SetPosition(4, 10);  // the 1 kHz band, +10 dB
  values.SetPosition(AudioValues::Playback, 30);
  startScanner();
  const TSongPtr song = songOf(writeSong("tone.wav", 0.5, 0.2, 0.2));
  pick({song});
  ASSERT_TRUE(waitForScanner());
  EXPECT_NEAR(song->GainFactor.load(), 0.2 * 32767 * 3.162, 300) << "+10 dB, the stream volume not applied";
}

// The peak is that of the song as it will sound: plain while the equaliser is off, whatever its
// bands and reverb say; with the bands and reverb as set while it is on.
TEST_F(Scanner, ThePeakIsThatOfTheSongAsItSounds) {
  struct Case {
    bool equalizer;
    const char* preset;
    int reverb;
  };
  const Case cases[] = {
      {false, "Center", 0}, {false, "Center", 10}, {false, "Rock", 0}, {false, "Rock", 10},
      {true, "Center", 0},  {true, "Center", 10},  {true, "Rock", 0},  {true, "Rock", 10},
  };
  // Low enough for the bass bands of "Rock" to lift it well above the plain level.
  constexpr double kSeconds = 0.5;
  const QString path = writeSong("tone.wav", kSeconds, 0.1, 0.1, -1.0, 80.0);
  const int plainPeak = static_cast<int>(std::lround(0.1 * 32767));
  startScanner();
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("equaliser %1, %2, reverb %3")
                     .arg(c.equalizer ? "on" : "off", c.preset)
                     .arg(c.reverb)
                     .toStdString());
    ASSERT_TRUE(values.ApplyEqualizerPreset(QLatin1String(c.preset)));
    values.SetPosition(AudioValues::Reverb, c.reverb);
    values.SetEqualizerOn(true);
    const int heard = heardPeak(path, kSeconds);
    if (std::string_view(c.preset) != "Center" || c.reverb != 0) {
      EXPECT_GT(std::abs(heard - plainPeak), plainPeak * 0.03) << "the processing must show in the peak";
    }
    values.SetEqualizerOn(c.equalizer);
    const TSongPtr song = songOf(path);
    pick({song});
    ASSERT_TRUE(waitForScanner());
    const int expected = c.equalizer ? heard : plainPeak;
    EXPECT_NEAR(song->GainFactor.load(), expected, expected * 0.01)
        << "heard " << heard << ", plain " << plainPeak;
  }
}

// A measured peak outlives the program: the exit writes it to the library file through the
// library's own writer, and the import of the next start gives it back to the song.
TEST_F(Scanner, AMeasuredPeakSurvivesAnExitAndAStart) {
  std::vector<qint16> samples(2 * 4410, 0);
  samples[300] = 23456;
  const QString path = writeSamples("kept.wav", samples);
  // The library file of an earlier run, the song in it not measured yet.
  writeFileBytes(LibraryFile::DatabasePath(), (QStringLiteral("Kept}|{Artist}|{Album}|{") + path +
                                               QStringLiteral("}|{Pop}|{2001}|{1}|{0}|{1}|{-1\r\n"))
                                                  .toUtf8());
  LibraryImportInput input;
  input.rootPaths = {folder.path()};
  input.rootNames = {QStringLiteral("Mine")};
  input.rowCaptions = {QStringLiteral("All"), QStringLiteral("Mine")};
  auto start = [&input, &path](TBrowseTree& tree, ImportState& state) {
    BrowseTreeTarget target(tree);
    CountingSongStop songStop;
    LibraryImport(state, target, songStop).ImportLibrary(input);
    return target.GetSong(path);
  };

  TBrowseTree tree;
  ImportState state;
  const TSongPtr song = start(tree, state);
  ASSERT_TRUE(song);
  ASSERT_EQ(song->GainFactor.load(), -1);
  startScanner();
  pick({song});
  ASSERT_TRUE(waitForScanner());
  ASSERT_EQ(song->GainFactor.load(), 23456);

  ownQueue.reset();  // the scanner ends before the exit
  ApplicationClosing.store(true);
  BrowseTreeTarget target(tree);
  ASSERT_TRUE(LibraryCleanUp::CleanUpAtExit(nullptr, nullptr, target, state));
  ApplicationClosing.store(false);
  const QList<QByteArray> lines = readFileBytes(LibraryFile::DatabasePath()).split('\n');
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(QString::fromUtf8(lines.front()).trimmed().split(kFieldSeparator).value(9),
            QStringLiteral("23456"));

  TBrowseTree nextTree;
  ImportState nextState;
  const TSongPtr reread = start(nextTree, nextState);
  ASSERT_TRUE(reread);
  EXPECT_NE(reread.get(), song.get());
  EXPECT_EQ(reread->GainFactor.load(), 23456);
}

// A measured peak is kept with the song in the library file and read back at the next start.
TEST_F(Scanner, TheMeasuredPeakIsTheLibraryLinesTenthField) {
  startScanner();
  const TSongPtr song = songWithSamples("kept.wav", {{300, 23456}});
  pick({song});
  ASSERT_TRUE(waitForScanner());
  const std::optional<QString> line = LibraryFile::FormatSong(*song);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->split(kFieldSeparator).value(9), QStringLiteral("23456"));
  const std::optional<LibraryLine> parsed = LibraryFile::ParseLine(*line, 1);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->gainFactor, 23456);
}

TEST_F(Scanner, PicksPassUnmeasuredWhenTheyCannotOrNeedNotBeScanned) {
  struct Case {
    const char* name;
    bool normalizer;
    std::function<TSongPtr()> make;
    int gainAfter;
    const char* logLine;
  };
  const Case cases[] = {
      {"normaliser off", false,
       [this] {
         return songWithSamples("off.wav", {{5, 9999}});
       },
       -1, nullptr},
      {"undecodable file", true,
       [this] {
         const QString path = folder.filePath("broken.mp3");
         writeFileBytes(path, QByteArray("this is no audio at all"));
         return songOf(path);
       },
       -1, "Unable to create channel"},
      {"measured already", true,
       [this] {
         TSongPtr song = songWithSamples("known.wav", {{5, 9999}});
         song->GainFactor = 777;
         return song;
       },
       777, nullptr},
      {"a video", true,
       [this] {
         return songOf(writeSamples("clip.avi", {1, 2, 3, 4}));
       },
       -1, nullptr},
  };
  startScanner();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::memory().clear();
    values.SetNormalizerOn(c.normalizer);
    const TSongPtr song = c.make();
    const TSongPtr next = songWithSamples(QStringLiteral("next_%1.wav").arg(c.name), {{1, 1000}});
    pick({song, next});
    ASSERT_TRUE(waitForScanner());
    EXPECT_EQ(song->GainFactor.load(), c.gainAfter);
    EXPECT_EQ(next->GainFactor.load(), c.normalizer ? 1000 : -1) << "the scanner moves on";
    if (c.logLine != nullptr) {
      EXPECT_TRUE(logHas(QLatin1String(c.logLine)));
    }
    // Only the broken file is opened; the others are never decoded.
    EXPECT_EQ(logHas(QStringLiteral("ScanPeak song=") + song->GetFileName()), c.logLine != nullptr);
    EXPECT_EQ(titlesOf(queue->ReadySongs()).mid(queue->ReadySongs().size() - 2),
              (QStringList{song->GetTitle(), next->GetTitle()}));
  }
}

// The scan of a pick is held (another scan runs) while the queue is cleared or the program closes.
TEST_F(Scanner, APickClearedOrClosedDuringItsScanIsNotKept) {
  struct Case {
    const char* name;
    bool clear;
    int gainAfter;
    const char* logLine;
  };
  for (const Case& c : {Case{"cleared", true, 5555, "ScanPeakSongs: Skipped song="},
                        Case{"closing", false, -1, "ScanPeakSongs: Handled song="}}) {
    SCOPED_TRACE(c.name);
    makeQueue();
    Log::memory().clear();
    const TSongPtr song = songWithSamples(QStringLiteral("%1.wav").arg(c.name), {{2, 5555}});
    {
      std::lock_guard<std::recursive_mutex> otherScan(engine->GetPeakScanMutex());
      startScanner();
      pick({song});
      // The scanner has taken the pick and waits for the other scan to end.
      const QRegularExpression entered(QStringLiteral("Enter +ScanPeak$"),
                                       QRegularExpression::MultilineOption);
      ASSERT_TRUE(QTest::qWaitFor([&] { return Log::memory().toText().contains(entered); }, 10000));
      if (c.clear) {
        queue->LockSongs();
        queue->ClearQueue();
        queue->UnlockSongs();
      } else {
        ApplicationClosing.store(true);
      }
    }
    ASSERT_TRUE(waitForLog(QLatin1String(c.logLine) + song->GetFileName()));
    EXPECT_EQ(song->GainFactor.load(), c.gainAfter);
    EXPECT_EQ(queue->ReadySongs().contains(song), !c.clear);
    ApplicationClosing.store(false);
  }
}

TEST_F(Scanner, ABurstOfPicksEntersInPickOrderOnePerTick) {
  startScanner();
  QList<TSongPtr> songs;
  const QString path = writeSamples("burst.wav", std::vector<qint16>(2 * 44100, 100));
  for (int i = 0; i < 20; ++i) {
    songs << songOf(path);
    songs.back()->SetTitle(QStringLiteral("pick %1").arg(i, 2, 10, QLatin1Char('0')));
  }
  pick(songs);
  QElapsedTimer elapsed;
  elapsed.start();
  qsizetype admitted = 0;
  while (admitted < songs.size() && elapsed.elapsed() < 20000) {
    queue->AdmitNext();
    EXPECT_LE(queue->Songs().size() - admitted, 1);
    admitted = queue->Songs().size();
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(titlesOf(queue->Songs()), titlesOf(songs));
  for (const TSongPtr& song : songs) EXPECT_EQ(song->GainFactor.load(), 100);
}

TEST_F(Scanner, WaitsForTheMainWindowAndEndsWhenNoLongerMaster) {
  window.exists = false;
  startScanner();
  const TSongPtr song = songWithSamples("early.wav", {{9, 4321}});
  pick({song});
  EXPECT_FALSE(waitForScanner(1200)) << "no scan before the main window exists";
  EXPECT_EQ(song->GainFactor.load(), -1);
  window.exists = true;
  ASSERT_TRUE(waitForScanner());
  EXPECT_EQ(song->GainFactor.load(), 4321);

  queue->SetMasterQueue(false);
  EXPECT_TRUE(Log::memory().toText().contains(QRegularExpression(QStringLiteral("Leave +TScanPeakThread"))))
      << "joined: the thread has ended when the call returns";
  // Without a pending list nothing is staged any more, and nothing is scanned.
  pick({songWithSamples("late.wav", {{9, 1}})});
  EXPECT_TRUE(queue->PendingSongs().isEmpty());
}

}  // namespace
