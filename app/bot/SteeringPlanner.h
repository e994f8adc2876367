// Where to steer an instrument's tip so that it reaches a target without
// touching a pimple on the way: a short path of waypoints in canal
// coordinates. The candidates are the straight way (turning and pushing at
// once), and "turn at one depth": back or on to a common depth along the
// current angle, turn there, then along the target's angle to it; the entry
// (depth 0, where nothing is within reach) is one of those depths, so a path
// exists whenever the target's own angle is clear from the entry down. The
// shortest candidate that keeps the tip a safe distance from every pimple is
// taken.
//
// Sizes are how the things look: the tips of the brush, hook and tweezers are
// 0.45 from the axis, elements sit on the wall 0.5 from it, a tip touches a
// pimple when their centres are 0.2 apart; the planner keeps 0.27.
//
// Fixed capacity; planning allocates nothing.
//
// Not here: following the path (EarPlayer), what counts as an obstacle.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include "game/ear/CanalGeometry.h"

namespace ec::app::bot {

struct SteeringPath {
    static constexpr std::size_t kMaxPoints = 3;
    std::array<game::CanalPoint, kMaxPoints> points{};
    std::size_t count = 0;
    bool clear = false;  // keeps away from every pimple
};

class SteeringPlanner {
public:
    static constexpr float kTipRadius = 0.45f;
    static constexpr float kWallRadius = 0.5f;
    static constexpr float kTouch = 0.2f;
    static constexpr float kKeepAway = 0.27f;
    static constexpr float kMaxDepth = 2.8f;
    static constexpr std::size_t kMaxObstacles = 32;

    void ClearObstacles() { obstacleCount = 0; }
    void AddObstacle(game::CanalPoint pimple);

    SteeringPath Plan(game::CanalPoint from, game::CanalPoint to) const;
    // The straight way from a to b keeps away from every pimple.
    bool Clear(game::CanalPoint a, game::CanalPoint b) const;
    // The distance between a tip at `tip` and an element on the wall at `at`.
    static float TipDistance(game::CanalPoint tip, game::CanalPoint at);

private:
    std::array<game::CanalPoint, kMaxObstacles> obstacles{};
    std::size_t obstacleCount = 0;
};

}  // namespace ec::app::bot
