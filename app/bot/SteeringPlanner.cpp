/*
 * Finds a cheap way for the tip through the canal that keeps clear of the pimples added as
 * obstacles. Rather than searching freely, Plan tries a fixed family of paths: straight, or slide
 * to some depth, turn there, and slide to the goal. Obstacles must be added before Plan and stay
 * until they are cleared.
 */
#include "app/bot/SteeringPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ec::app::bot {
namespace {
constexpr float kAngleStep = 3.0f;   // degrees between checked points
constexpr float kDepthStep = 0.03f;
constexpr float kWaypointCost = 0.05f;  // a turn in the path costs a little: prefer straight
constexpr float kDepthGrid = 0.25f;

float Length(game::CanalPoint a, game::CanalPoint b) {
    return SteeringPlanner::kTipRadius * std::abs(glm::radians(game::TurnBetween(a.angle, b.angle))) + std::abs(b.depth - a.depth);
}
}  // namespace

void SteeringPlanner::AddObstacle(game::CanalPoint pimple) {
    // Once the array is full, further pimples are ignored.
    if (obstacleCount < kMaxObstacles) obstacles[obstacleCount++] = pimple;
}

float SteeringPlanner::TipDistance(game::CanalPoint tip, game::CanalPoint at) {
    const float c = std::cos(glm::radians(game::TurnBetween(tip.angle, at.angle)));
    const float dz = at.depth - tip.depth;
    // Law of cosines across the canal between the tip's circle and the wall's, plus the depth
    // difference squared.
    const float d2 = kTipRadius * kTipRadius + kWallRadius * kWallRadius - 2.0f * kTipRadius * kWallRadius * c + dz * dz;
    return std::sqrt(std::max(0.0f, d2));
}

bool SteeringPlanner::Clear(game::CanalPoint a, game::CanalPoint b) const {
    if (obstacleCount == 0) return true;
    const float turn = game::TurnBetween(a.angle, b.angle);
    const float dz = b.depth - a.depth;
    // A turn of 10 degrees with 0.1 of depth gives 1 + 3 = 4 steps of 2.5 degrees each, never
    // coarser than either limit. Both ends are checked too.
    const int steps = 1 + static_cast<int>(std::max(std::abs(turn) / kAngleStep, std::abs(dz) / kDepthStep));
    for (int s = 0; s <= steps; ++s) {
        const float t = static_cast<float>(s) / static_cast<float>(steps);
        const game::CanalPoint p{game::WrapDegrees(a.angle + turn * t), a.depth + dz * t};
        for (std::size_t k = 0; k < obstacleCount; ++k)
            if (TipDistance(p, obstacles[k]) < kKeepAway) return false;
    }
    return true;
}

SteeringPath SteeringPlanner::Plan(game::CanalPoint from, game::CanalPoint to) const {
    SteeringPath best;
    float bestCost = std::numeric_limits<float>::max();
    auto consider = [&](std::initializer_list<game::CanalPoint> points) {
        float cost = 0.0f;
        game::CanalPoint at = from;
        for (const game::CanalPoint& p : points) {
            cost += Length(at, p) + kWaypointCost;
            at = p;
        }
        // Comparing costs first saves the expensive check. While the best is blocked, cost is
        // ignored, so any clear path replaces it.
        if (best.clear && cost >= bestCost) return;
        bool clear = true;
        at = from;
        for (const game::CanalPoint& p : points) {
            clear = clear && Clear(at, p);
            at = p;
        }
        // A blocked path is kept only as the fallback, when nothing else is known.
        if (!clear && best.count > 0) return;
        best = {};
        for (const game::CanalPoint& p : points) best.points[best.count++] = p;
        best.clear = clear;
        bestCost = cost;
    };
    // Through the entry first: the fallback when nothing is clear.
    consider({{from.angle, 0.0f}, {to.angle, 0.0f}, to});
    consider({to});
    const float depths[] = {from.depth, to.depth};
    // Starting at the tip's depth means turn, then slide; at the goal's depth it means slide, then
    // turn.
    for (float d : depths) consider({{from.angle, d}, {to.angle, d}, to});
    for (float d = kDepthGrid; d < kMaxDepth; d += kDepthGrid) consider({{from.angle, d}, {to.angle, d}, to});
    return best;
}

}  // namespace ec::app::bot
