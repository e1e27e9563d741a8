// How long the x11_drive helper (X11Drive.cpp) waits for the program it drives, shared with the
// window runs that start the two side by side and end the program should it outlast the driver.
// Every wait for something to show, answer or close ends as soon as it sees it, so these limits cost
// nothing on a free machine: they only decide when a slow one fails. A CI machine running the
// sanitizer build with every core busy has taken more than ten seconds to show a menu. A check that
// something stays as it is (pixels still for 300 ms, a box left open by Escape) keeps its own short
// time, which a slow machine does not lengthen.
#pragma once

#include <chrono>
#include <optional>

namespace x11drive {

using Clock = std::chrono::steady_clock;

// How long the program may take to answer a ping, or to show or close a window, before it counts as
// hung.
inline constexpr std::chrono::seconds kAnswerTime{60};
// How long one step may take: it may wait for the program's answer two or three times over (a click
// on a box: the box shows, goes, and the program answers), and a first 3D frame may come in it. The
// start, the wait for the program's window to show and its pixels to stay still, has as long.
inline constexpr std::chrono::seconds kStepTime{120};

// When a step begun at `now` ends at the latest, in a run whose time is up at `runEnd`: a step begun
// before then has its whole limit, however little of the run is left; none begins after it.
inline std::optional<Clock::time_point> StepEnd(Clock::time_point now, Clock::time_point runEnd) {
  if (now >= runEnd) return std::nullopt;
  return now + kStepTime;
}

// Seconds after its start by which a driver given `seconds` for its run has ended, failed or not:
// its last step begins before they are over and takes its limit at most (the start has no longer).
inline constexpr int LatestEnd(int seconds) { return seconds + int(kStepTime.count()); }

}  // namespace x11drive
