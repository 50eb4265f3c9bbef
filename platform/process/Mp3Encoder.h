#pragma once
// The MP3 encoder the CD ripper feeds: Debian's lame, run as a child process
// with an argument list (never a shell), reading a WAV stream on its standard
// input: a 44-byte header for the track's length of 44.1 kHz 16-bit stereo
// PCM, then the PCM as it is read from the disc. The child runs under a UTF-8
// locale, so tags in any script reach the file whole.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class Mp3Encoder {
 public:
  struct Tags {
    QString title;
    QString artist;
    QString album;
    QString genre;
    QString year;
    QString track;
  };

  static constexpr int kStopTimeoutMs = 30000;
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 2;
  static constexpr int kBitsPerSample = 16;

  // program: "lame" from the search path, or another for tests.
  explicit Mp3Encoder(QString program = QStringLiteral("lame"));
  ~Mp3Encoder();
  Mp3Encoder(const Mp3Encoder&) = delete;
  Mp3Encoder& operator=(const Mp3Encoder&) = delete;

  // The encoder's arguments for a rip into path at kbps with tags.
  static QStringList Arguments(int kbps, const Tags& tags, const QString& path);
  // The child's niceness for a row of the priority list: "Very low" 19, "Low" 10, others 0.
  static int NicenessOfPriority(int row);
  // The 44-byte WAV header of pcmBytes of PCM.
  static QByteArray WavHeader(qint64 pcmBytes);

  // Starts the encoder and writes the WAV header; false when it could not start (ErrorCode tells).
  bool Start(const QStringList& arguments, qint64 pcmBytes, int niceness);
  // Hands PCM to the encoder and waits until its input took it all; false once it has ended.
  bool Write(const QByteArray& pcm);
  // The child still runs.
  bool IsActive() const;
  // Closes its input and waits for it to write the rest and exit (30 s at most, then it is killed).
  void Stop();
  // Why the last start failed (QProcess::ProcessError) or how the child ended (its exit code); 0 none.
  int ErrorCode() const;
  QString Program() const { return program_; }

 private:
  QString program_;
  std::unique_ptr<QProcess> process_;
  int errorCode_ = 0;
};
