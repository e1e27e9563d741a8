// The limits of the window runs' driver (tests/support/X11DriveLimits.h): a run's seconds never cut
// short a step begun before they were up, however little was left of them, and the driver has ended
// by the time the window run's watchdogs end the program.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "support/X11DriveLimits.h"

namespace {

TEST(DriveLimits, AStepBegunBeforeTheRunsTimeIsUpHasItsWholeLimitAndTheDriverEndsWithinItsLatestEnd) {
  using x11drive::Clock;
  using namespace std::chrono_literals;
  const Clock::time_point start{}, runEnd = start + 40s;
  for (const Clock::time_point begun : {start, runEnd - 1s, runEnd - 1ms}) {
    const std::optional<Clock::time_point> end = x11drive::StepEnd(begun, runEnd);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, begun + x11drive::kStepTime) << "cut short at the run's end";
    // A step holds two waits for the program's answer, and more if they are quick.
    EXPECT_GE(*end - begun, 2 * x11drive::kAnswerTime);
    EXPECT_LE(*end, start + std::chrono::seconds(x11drive::LatestEnd(40)));
  }
  EXPECT_FALSE(x11drive::StepEnd(runEnd, runEnd).has_value()) << "a step begun after the run's time was up";
  EXPECT_FALSE(x11drive::StepEnd(runEnd + 5s, runEnd).has_value());
  // The start waits a step's time for the window, however few seconds the run has.
  EXPECT_LE(start + x11drive::kStepTime, start + std::chrono::seconds(x11drive::LatestEnd(0)));
}

}  // namespace
