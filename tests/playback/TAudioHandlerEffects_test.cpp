/*
 * Measures what the engine's equaliser, reverb, volumes and normaliser do to generated tones. A
 * test plays a song, lets audio time pass with advance, takes the captured output and compares its
 * level with an earlier capture or a computed value. Taking a capture also empties it, so a take
 * whose result is dropped marks the start of a new measurement. Effect settings share one array:
 * the low indexes are bands, 10 is the reverb, 11 the stream volume and 12 the master volume.
 */
#include <gtest/gtest.h>

#include "tests/playback/AudioEngineFixture.h"

namespace {

using Effects = AudioEngineTest;

TEST_F(Effects, EqualiserChangesReachThePlayingSongAndNotAScan) {
  engine->PlaySong(writeSong("song.wav", 10.0, 0.1, 0.1), kFlat, 0);
  advance(300);
  // The reference for the whole test; later levels are differences from it, so the tone's absolute
  // level does not matter.
  const double flatDb = tailLevelDb(output->takeCapture(), 0, 200);

  // A scan with its own equaliser and volumes leaves the playing song alone.
  TEqualizerValues scanValues = kFlat;
  scanValues[4] = 10;
  scanValues[11] = 20;
  scanValues[12] = 30;
  auto scanned =
      std::make_shared<TSong>("t", "a", "b", writeSong("scan.wav", 0.5, 0.2, 0.2), "", "", "", "c", 0, 0);
  // 0.2 of full scale is a peak of about 6553, and +10 dB multiplies it by 3.16 to about 20709. No
  // volume factor appears, so the scan's 20 and 30 must not lower its result.
  EXPECT_NEAR(engine->ScanPeak(scanned, scanValues), 0.2 * 32767 * 3.16, 300)
      << "+10 dB on the scan's own tone";
  TEqualizerValues reverbValues = kFlat;
  reverbValues[10] = 20;
  auto reverberated =
      std::make_shared<TSong>("t", "a", "b", writeSong("wet.wav", 0.5, 0.2, 0.2), "", "", "", "c", 0, 0);
  EXPECT_GT(engine->ScanPeak(reverberated, reverbValues), 0.2 * 32767 * 1.1) << "the scan's own reverb";
  advance(300);
  EXPECT_NEAR(tailLevelDb(output->takeCapture(), 0, 200), flatDb, 0.05);

  engine->SetEQParam(4, 10);  // the 1 kHz band
  advance(300);
  // The settings pile up from here, so the order of the steps counts: +10 dB, then 3.98 dB after
  // the stream volume is halved (-6.02 dB), then -2.04 dB after the master volume is halved as
  // well.
  EXPECT_NEAR(tailLevelDb(output->takeCapture(), 0, 200) - flatDb, 10.0, 0.3);
  engine->SetEQParam(11, 50);
  advance(300);
  EXPECT_NEAR(tailLevelDb(output->takeCapture(), 0, 200) - flatDb, 10.0 + 20 * std::log10(0.5), 0.3);
  engine->SetEQParam(12, 50);
  advance(300);
  EXPECT_NEAR(tailLevelDb(output->takeCapture(), 0, 200) - flatDb, 10.0 + 40 * std::log10(0.5), 0.3);
}

TEST_F(Effects, EachBandActsAtItsOwnFrequency) {
  struct BandCase {
    int band;
    double frequency;
  };
  const BandCase cases[] = {{0, 80}, {1, 170}, {4, 1000}, {6, 6000}, {9, 16000}};
  for (const BandCase& c : cases) {
    SCOPED_TRACE(c.frequency);
    const QString song = writeSong(QString("tone%1.wav").arg(c.band), 3.0, 0.1, 0.1, -1.0, c.frequency);
    TEqualizerValues boosted = kFlat;
    boosted[c.band] = 10;
    double levelDb[2] = {};
    // The same tone is played flat and then boosted; subtracting the two levels leaves just the
    // band's own gain.
    for (int boost = 0; boost < 2; ++boost) {
      engine->PlaySong(song, boost ? boosted : kFlat, 0);
      advance(400);
      levelDb[boost] = tailLevelDb(output->takeCapture(), 0, 200);
      // A fade of zero length, so that the flat run does not sound into the boosted one.
      engine->FadeOutSong(0);
    }
    EXPECT_NEAR(levelDb[1] - levelDb[0], 10.0, 0.5);
  }
}

TEST_F(Effects, PreviewSetsTheStreamVolumeButKeepsItsMasterVolumeToItself) {
  engine->PlaySong(writeSong("song.wav", 10.0, 0.1, 0.1), kFlat, 0);
  advance(300);
  const double playingDb = tailLevelDb(output->takeCapture(), 0, 200);
  TEqualizerValues previewValues = kFlat;
  // A volume of 10 is a tenth of the amplitude, 20 log10(0.1) = -20 dB. If the preview's master
  // volume reached the song too, the drop would be -40 dB.
  previewValues[11] = 10;
  previewValues[12] = 10;
  // A silent preview on the shared device: whatever changes is the playing song's level. The
  // stream volume is one for all channels (-20 dB); the shared device's master level stays.
  engine->PreviewSong(writeSong("preview.wav", 5.0, 0.0, 0.0), previewValues);
  ASSERT_NE(engine->GetPreviewStream(), 0u);
  advance(300);
  EXPECT_NEAR(tailLevelDb(output->takeCapture(), 0, 200) - playingDb, -20.0, 0.05);
  engine->FreePreview();
  EXPECT_EQ(engine->GetPreviewStream(), 0u);
}

TEST_F(Effects, ReverbValueReachesThePlayingSong) {
  // A 200 ms burst, then silence in the same song: what sounds after the burst is reverb.
  struct ReverbCase {
    int value;
    double minimumDb, maximumDb;
  };
  // Without reverb the window after the burst must be practically silent, below -90 dB; at 20 the
  // tail must lie between -50 and -10 dB.
  const ReverbCase cases[] = {{0, -400.0, -90.0}, {20, -50.0, -10.0}};
  for (const ReverbCase& c : cases) {
    SCOPED_TRACE(c.value);
    engine->PlaySong(writeSong(QString("burst%1.wav").arg(c.value), 2.0, 0.5, 0.5, 0.2), kFlat, 0);
    engine->SetEQParam(10, c.value);
    advance(300);
    // Throws away the first 300 ms, which hold the burst; the next 100 ms contain nothing but what
    // follows it.
    output->takeCapture();
    advance(100);
    const double tailDb = tailLevelDb(output->takeCapture(), 0, 100);
    EXPECT_GT(tailDb, c.minimumDb);
    EXPECT_LT(tailDb, c.maximumDb);
    engine->FadeOutSong(0);
  }
}

TEST_F(Effects, NormaliserBringsAQuietSongToTheTarget) {
  struct NormaliserCase {
    bool normalizerOn;
    double expectedPeak;
    bool scanned;
  };
  // Reaching 0.85 from a peak of 0.1 takes a gain of 8.5; with the normaliser off the song keeps
  // its 0.1.
  const NormaliserCase cases[] = {{true, 0.85, true}, {false, 0.1, false}};
  ScriptedEngineHost host;
  for (const NormaliserCase& c : cases) {
    SCOPED_TRACE(c.normalizerOn);
    const QString path = writeSong(c.normalizerOn ? "on.wav" : "off.wav", 3.0, 0.1, 0.1);
    auto song = std::make_shared<TSong>("t", "a", "b", path, "", "", "", "c", 0, 0);
    host.currentSong = [song] { return song; };
    host.isNormalizerOn = [&c] { return c.normalizerOn; };
    engine->SetHost(host);
    engine->PlaySong(path, kFlat, 0);
    // GainFactor stays at -1 until the song has been scanned, and PlaySong must scan it only when
    // the normaliser is on.
    EXPECT_EQ(song->GainFactor.load() != -1, c.scanned);
    EXPECT_EQ(engine->GetNormalizerDSP() != 0, c.normalizerOn);
    output->takeCapture();
    advance(500);
    EXPECT_NEAR(peakOf(output->takeCapture()), c.expectedPeak, 0.01);
    engine->FadeOutSong(0);
  }
}

TEST_F(Effects, NormaliserIsNeverAttachedTwice) {
  const QString path = writeSong("quiet.wav", 5.0, 0.1, 0.1);
  auto song = std::make_shared<TSong>("t", "a", "b", path, "", "", "", "c", 0, 0);
  ScriptedEngineHost host;
  host.currentSong = [song] { return song; };
  engine->SetHost(host);
  engine->PlaySong(path, kFlat, 0);
  ASSERT_NE(engine->GetNormalizerDSP(), 0u);
  // Fading out forgets the field, and the switch being turned on again sets up the fading channel.
  engine->FadeOutSong(3000);
  engine->SetupFX(kFlat, 0);
  EXPECT_EQ(engine->GetNormalizerDSP(), 0u);
  output->takeCapture();
  advance(30);
  // A second normaliser would multiply by 8.5 again and drive the tone far beyond full scale. Just
  // 30 ms of the 3000 ms fade have passed, so the level has hardly dropped.
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.85, 0.02) << "scaled once, not twice";
}

TEST_F(Effects, EqualiserSwitchedOffPlaysPlainAtTheLastVolume) {
  engine->SetEQParam(11, 50);
  bool equalizerOn = false;
  ScriptedEngineHost host;
  host.isEqualizerOn = [&equalizerOn] { return equalizerOn; };
  engine->SetHost(host);
  TEqualizerValues boosted = kFlat;
  boosted[4] = 10;
  engine->PlaySong(writeSong("song.wav", 3.0, 0.4, 0.4), boosted, 0);
  EXPECT_EQ(engine->EffectHandles(), TAudioHandler::EffectSet{});
  advance(200);
  // 0.4 at half stream volume gives 0.2; had the boosted band been applied, the peak would be
  // about 0.63.
  EXPECT_NEAR(peakOf(output->takeCapture()), 0.2, 0.005) << "no band, stream volume as it was";
  engine->SetEQParam(11, 100);
  advance(200);
  EXPECT_NEAR(envelope(output->takeCapture(), 0).back(), 0.4, 0.005) << "the volume slider still works";
}

}  // namespace
