#pragma once
// Makes a panel's scaled copy of its picture on a pooled thread ahead of its
// paint, so a first paint (the window's first whole paint after start-up
// among them) only copies it. Scaling a large picture smoothly takes many
// milliseconds, which the window's thread would otherwise spend at once.
//
// Threads: Start, Forget and Take from one thread (the window's); the copy is
// made elsewhere. The copy is the same as Scaled makes on the calling thread.

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

class ScaledPictureAhead {
 public:
  ScaledPictureAhead() = default;
  ~ScaledPictureAhead() = default;
  ScaledPictureAhead(const ScaledPictureAhead&) = delete;
  ScaledPictureAhead& operator=(const ScaledPictureAhead&) = delete;

  // picture in the paint's format, smoothly scaled to target.
  static QImage Scaled(const QImage& picture, const QSize& target);

  // Starts making picture's copy for target; what was started before is no
  // longer wanted, unless it was that same copy.
  void Start(const QImage& picture, const QSize& target);
  // Nothing started is wanted any more.
  void Forget();
  // The copy last started, when it was started for target; waits while it is
  // being made. Nothing otherwise, or when no pooled thread has begun it yet
  // (the caller makes it itself). What was started is forgotten either way.
  std::optional<QImage> Take(const QSize& target);
  // Whether the copy wanted is made, so Take would not wait.
  bool Made() const;

 private:
  struct Job;
  std::shared_ptr<Job> wanted_;
};
