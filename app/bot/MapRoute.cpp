#include "app/bot/MapRoute.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ec::app::bot {
namespace {
constexpr float kSamePoint = 1.0f;  // pixels

// The distance from p to the segment [a, b].
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + t * ab));
}

float Length(const MapPath& path, glm::vec2 from) {
    float total = 0.0f;
    for (std::size_t i = 0; i < path.count; ++i) {
        total += glm::length(path.points[i] - from);
        from = path.points[i];
    }
    return total;
}
}  // namespace

void MapRoute::AddPimple(glm::vec2 at) {
    if (pimpleCount < kMaxPimples) pimples[pimpleCount++] = at;
}

float MapRoute::Clearance(glm::vec2 a, glm::vec2 b, float period) const {
    // Scaled so that the kept ellipse is the unit circle; each pimple also a
    // turn either side, since the way may run across the map's seam.
    const glm::vec2 scale = 1.0f / glm::max(keep, glm::vec2(1e-3f));
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t k = 0; k < pimpleCount; ++k)
        for (float shift : {-period, 0.0f, period}) {
            const glm::vec2 p = pimples[k] + glm::vec2(shift, 0.0f);
            nearest = std::min(nearest, SegmentDistance(p * scale, a * scale, b * scale));
        }
    return nearest;
}

MapPath MapRoute::Plan(glm::vec2 from, glm::vec2 to, float period, float entryRow) const {
    // The target the short way round, then the long way.
    const float dx = std::remainder(to.x - from.x, period);
    const glm::vec2 shortWay{from.x + dx, to.y};
    const glm::vec2 longWay{from.x + dx - std::copysign(period, dx), to.y};

    MapPath best;
    best.points[best.count++] = shortWay;
    float bestClearance = Clearance(from, shortWay, period);
    float bestLength = glm::length(shortWay - from);
    best.clear = bestClearance >= 1.0f;
    if (best.clear) return best;

    for (const glm::vec2 target : {shortWay, longWay})
        for (const float row : {from.y, to.y, entryRow}) {
            MapPath p;
            glm::vec2 at = from;
            float clearance = std::numeric_limits<float>::infinity();
            for (const glm::vec2 next : {glm::vec2(from.x, row), glm::vec2(target.x, row), target}) {
                if (glm::length(next - at) < kSamePoint) continue;
                clearance = std::min(clearance, Clearance(at, next, period));
                p.points[p.count++] = next;
                at = next;
            }
            if (p.count == 0) continue;
            p.clear = clearance >= 1.0f;
            const float length = Length(p, from);
            // The shortest clear way; while none is, the one that keeps farthest.
            const bool better = p.clear ? (!best.clear || length < bestLength) : (!best.clear && clearance > bestClearance);
            if (better) {
                best = p;
                bestClearance = clearance;
                bestLength = length;
            }
        }
    return best;
}

}  // namespace ec::app::bot
