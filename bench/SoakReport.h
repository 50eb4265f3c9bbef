/*
 * Turns a finished run's samples and spells into text on stdout and one PNG file. The functions
 * keep no state between calls and share two things: the Figure pointer, which picks one number out
 * of a sample, and SlopePerMinute, which PrintSlopes runs once for the songs played and once for
 * each row. Samples must come in time order, since the table subtracts neighbouring rows and the
 * picture takes the last one as the end of its time axis.
 */
#pragma once
// The soak benchmark's findings: the samples as a table, the slopes after the
// warm-up (least squares, per hour and per 1,000 songs played) and a picture of
// memory, descriptors and threads over time.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/ProcessSample.h"

namespace SoakReport {

using Figure = double (*)(const ProcessSample&);

// Least-squares slope of the figure over minutes, per minute, of the samples from warmMinutes on.
inline double SlopePerMinute(const std::vector<ProcessSample>& samples, double warmMinutes,
                             const Figure& figure) {
  // Running sums for the closed-form line fit, so one pass is enough. Samples (10 min, 100) and
  // (20 min, 120) give n 2, sx 30, sy 220, sxx 500 and sxy 3400, so d is 100 and the slope (6800 -
  // 6600) / 100 = 2 a minute.
  double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const ProcessSample& s : samples) {
    if (s.minutes < warmMinutes) continue;
    const double y = figure(s);
    n += 1, sx += s.minutes, sy += y, sxx += s.minutes * s.minutes, sxy += s.minutes * y;
  }
  // d is zero when the kept samples all share one minute, where no slope exists. That case and
  // fewer than two samples give 0, which prints like a flat figure.
  const double d = n * sxx - sx * sx;
  return n < 2 || d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

inline void PrintTable(const std::vector<ProcessSample>& samples) {
  std::printf("%7s %9s %9s %9s %5s %7s %8s %6s %10s %6s  %s\n", "minute", "RSS kB", "PSS kB", "heap~ kB",
              "fds", "threads", "CPU s", "CPU %", "data B", "plays", "around");
  for (size_t i = 0; i < samples.size(); ++i) {
    const ProcessSample& s = samples[i];
    double cpuPercent = 0;
    // CPU % covers the span since the row above, not the whole run: 3 CPU seconds over half a
    // minute is 10 %. The first row, or one at the same minute as its predecessor, keeps 0 instead
    // of dividing by zero. Several busy threads can take it past 100.
    if (i > 0 && s.minutes > samples[i - 1].minutes)
      cpuPercent =
          100.0 * (s.cpuSeconds - samples[i - 1].cpuSeconds) / ((s.minutes - samples[i - 1].minutes) * 60);
    std::printf("%7.2f %9lld %9lld %9lld %5d %7d %8.1f %6.1f %10lld %6d  %s\n", s.minutes, s.rssKb, s.pssKb,
                s.heapKb, s.descriptors, s.threads, s.cpuSeconds, cpuPercent, s.dataBytes, s.plays, s.event);
  }
}

inline void PrintSlopes(const std::vector<ProcessSample>& samples, double warmMinutes) {
  // Songs per minute from the same fit and the same warm-up cut as the rows, so that the two
  // slopes can be divided by each other.
  const double playsPerMinute =
      SlopePerMinute(samples, warmMinutes, [](const ProcessSample& s) { return double(s.plays); });
  struct Row {
    const char* name;
    // A plain function pointer, so the lambdas in the rows must stay without captures.
    Figure figure;
  };
  const Row rows[] = {
      {"RSS kB", [](const ProcessSample& s) { return double(s.rssKb); }},
      {"PSS kB", [](const ProcessSample& s) { return double(s.pssKb); }},
      {"heap estimate kB", [](const ProcessSample& s) { return double(s.heapKb); }},
      {"descriptors", [](const ProcessSample& s) { return double(s.descriptors); }},
      {"threads", [](const ProcessSample& s) { return double(s.threads); }},
      {"CPU s (per hour: s of CPU)", [](const ProcessSample& s) { return s.cpuSeconds; }},
      {"data folder bytes", [](const ProcessSample& s) { return double(s.dataBytes); }},
  };
  std::printf("slopes after a %.1f-minute warm-up (%.1f songs played a minute):\n", warmMinutes,
              playsPerMinute);
  std::printf("  %-28s %14s %16s\n", "figure", "per hour", "per 1,000 songs");
  for (const Row& row : rows) {
    // A slope of 2 a minute at 0.5 songs a minute prints as 120 per hour and 2 / 0.5 * 1000 = 4000
    // per 1,000 songs. With no plays the last column shows 0.
    const double perMinute = SlopePerMinute(samples, warmMinutes, row.figure);
    std::printf("  %-28s %14.1f %16.1f\n", row.name, perMinute * 60,
                playsPerMinute > 0 ? perMinute / playsPerMinute * 1000 : 0.0);
  }
}

// Each radio spell and settings visit: descriptors and threads before, late in it and after.
template <typename Spell>
inline void PrintSpells(const std::vector<Spell>& spells) {
  if (spells.empty()) return;
  std::printf("%7s %-9s %15s %15s  %s\n", "minute", "what", "fds b/in/a", "threads b/in/a", "seen");
  int radio = 0, played = 0, tookOver = 0, settings = 0, opened = 0, closed = 0, lost = 0, fdsUp = 0,
      threadsUp = 0;
  for (const Spell& s : spells) {
    char seen[160];
    if (s.radio) {
      // Each bool adds 0 or 1. A spell counts as played through only if the station had a
      // connection late in it and no song started meanwhile.
      ++radio, played += s.stationConnections > 0 && !s.songStartedDuring, tookOver += s.queueTookOver;
      std::snprintf(seen, sizeof seen, "station connections %d, song during %s, queue after %s",
                    s.stationConnections, s.songStartedDuring ? "YES" : "no", s.queueTookOver ? "yes" : "NO");
    } else {
      ++settings, opened += s.opened, closed += s.closed;
      std::snprintf(seen, sizeof seen, "window opened %s, closed %s", s.opened ? "yes" : "NO",
                    s.closed ? "yes" : "NO");
    }
    // These three tallies take in radio spells and settings visits alike.
    lost += !s.keysDelivered;
    fdsUp += s.after.descriptors > s.before.descriptors;
    threadsUp += s.after.threads > s.before.threads;
    std::printf("%7.2f %-9s %4d/%4d/%4d %4d/%4d/%4d  %s%s%s\n", s.minute, s.radio ? "radio" : "settings",
                s.before.descriptors, s.during.descriptors, s.after.descriptors, s.before.threads,
                s.during.threads, s.after.threads, seen, s.keysDelivered ? "" : ", KEYS LOST",
                s.note.isEmpty() ? "" : qPrintable(" " + s.note));
  }
  std::printf(
      "radio spells: %d, the station played through in %d, the queue took over after %d; settings visits: "
      "%d, "
      "opened %d, closed %d; key presses lost in %d; more descriptors after than before in %d, more threads "
      "in %d\n",
      radio, played, tookOver, settings, opened, closed, lost, fdsUp, threadsUp);
}

// Three panels over time: memory in MB (RSS, PSS, heap estimate), descriptors, threads; the radio
// spells shaded orange, the settings visits as green lines.
inline bool Plot(const std::vector<ProcessSample>& samples, double warmMinutes, const QString& path) {
  const int width = 1200, panelHeight = 260, margin = 60;
  QImage image(width, 3 * panelHeight + 40, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setPixelSize(13);
  painter.setFont(font);
  // At least one minute, so the divisions by it below hold for an empty or very short run.
  const double lastMinute = samples.empty() ? 1 : std::max(1.0, samples.back().minutes);
  struct Line {
    const char* name;
    QColor colour;
    Figure figure;
  };
  const std::vector<std::vector<Line>> panels = {
      {{"RSS MB", Qt::darkBlue, [](const ProcessSample& s) { return s.rssKb / 1024.0; }},
       {"PSS MB", Qt::darkGreen, [](const ProcessSample& s) { return s.pssKb / 1024.0; }},
       {"heap estimate MB", Qt::darkRed, [](const ProcessSample& s) { return s.heapKb / 1024.0; }}},
      {{"open descriptors", Qt::darkMagenta, [](const ProcessSample& s) { return double(s.descriptors); }}},
      {{"threads", Qt::darkCyan, [](const ProcessSample& s) { return double(s.threads); }}},
  };
  for (size_t p = 0; p < panels.size(); ++p) {
    // The plot area is 200 pixels high in a 260-pixel panel; the rest leaves room for the legend
    // above and the minute label below.
    const QRect area(margin, 20 + int(p) * panelHeight + 20, width - 2 * margin, panelHeight - 60);
    // Starting at 1 keeps the scale above zero when a panel's figures are all 0; lines that share
    // a panel share this scale.
    double top = 1;
    for (const Line& line : panels[p])
      for (const ProcessSample& s : samples) top = std::max(top, line.figure(s));
    top *= 1.1;
    painter.setPen(Qt::black);
    painter.drawRect(area);
    painter.drawText(area.left() - 55, area.top() + 5, QString::number(top, 'f', 0));
    painter.drawText(area.left() - 20, area.bottom(), QStringLiteral("0"));
    painter.drawText(area.right() - 60, area.bottom() + 16,
                     QStringLiteral("%1 min").arg(lastMinute, 0, 'f', 1));
    // Radio spells shaded, settings visits as thin lines.
    const auto xOf = [&](double minute) {
      return area.left() + area.width() * std::min(1.0, minute / lastMinute);
    };
    // Minute of a "radio before" still waiting for its "radio after"; -1 means none, and a spell
    // without its closing sample stays unshaded.
    double radioFrom = -1;
    for (const ProcessSample& s : samples) {
      // Wrapped so that == compares the text and not the pointers. The names must match the events
      // SoakWindowSpells passes to Sample.
      const QByteArray event(s.event);
      if (event == "radio before") radioFrom = s.minutes;
      if (event == "radio after" && radioFrom >= 0) {
        painter.fillRect(QRectF(QPointF(xOf(radioFrom), area.top()), QPointF(xOf(s.minutes), area.bottom())),
                         QColor(255, 200, 120, 90));
        radioFrom = -1;
      }
      if (event == "settings open") {
        painter.setPen(QPen(QColor(0, 150, 0, 120), 1));
        painter.drawLine(QPointF(xOf(s.minutes), area.top()), QPointF(xOf(s.minutes), area.bottom()));
      }
    }
    // Marks where the slopes begin; the curves still show the samples before it. A warm-up longer
    // than the run lands on the right edge.
    const int warmX = area.left() + int(area.width() * std::min(1.0, warmMinutes / lastMinute));
    painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
    painter.drawLine(warmX, area.top(), warmX, area.bottom());
    int legend = area.left() + 8;
    // Drawn after the shading and markers, so the curves stay on top.
    for (const Line& line : panels[p]) {
      painter.setPen(QPen(line.colour, 2));
      QPointF previous;
      for (size_t i = 0; i < samples.size(); ++i) {
        // Image y grows downwards, so the value is taken off the bottom: 55 with a top of 110 sits
        // halfway up.
        const QPointF point(area.left() + area.width() * samples[i].minutes / lastMinute,
                            area.bottom() - area.height() * line.figure(samples[i]) / top);
        if (i > 0) painter.drawLine(previous, point);
        previous = point;
      }
      painter.drawText(legend, area.top() - 6, QString::fromLatin1(line.name));
      legend += 180;
    }
  }
  // Painting has to be finished before the image is written out.
  painter.end();
  return image.save(path, "PNG");
}

}  // namespace SoakReport
