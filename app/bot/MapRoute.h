// A way across the Ear screen's canal map, in screen pixels, from the tip's
// marker to a target's that keeps the tip's marker clear of every pimple's:
// clear of an ellipse of `keep` half-sizes around each (a marker inside the
// tip's reach outline is touched, so the keep is that outline's half-size
// with a margin). The map's x wraps: `period` pixels are one turn.
//
// The candidates are the straight way and, as a person threads between
// pimples, "along the canal to a row, across at that row, along the canal to
// the target": at the tip's row, the target's, or the entry's (where nothing
// is in reach), turning either way round. The shortest clear one is taken;
// when none is, the one that keeps farthest from the pimples.
//
// Fixed capacity; planning allocates nothing.
#pragma once
#include <array>
#include <cstddef>
#include <glm/glm.hpp>

namespace ec::app::bot {

struct MapPath {
    static constexpr std::size_t kMaxPoints = 3;
    std::array<glm::vec2, kMaxPoints> points{};  // unwrapped: x may lie beyond the map, continuing from the tip
    std::size_t count = 0;
    bool clear = false;
};

class MapRoute {
public:
    static constexpr std::size_t kMaxPimples = 32;

    void Clear() { pimpleCount = 0; }
    void AddPimple(glm::vec2 at);
    // Half-sizes of the ellipse kept clear around each pimple.
    void Keep(glm::vec2 halfSizes) { keep = halfSizes; }
    glm::vec2 Kept() const { return keep; }
    std::size_t Pimples() const { return pimpleCount; }

    MapPath Plan(glm::vec2 from, glm::vec2 to, float period, float entryRow) const;
    // How far the straight way from a to b keeps from the nearest pimple, in
    // kept distances: 1 or more keeps clear.
    float Clearance(glm::vec2 a, glm::vec2 b, float period) const;

private:
    std::array<glm::vec2, kMaxPimples> pimples{};
    std::size_t pimpleCount = 0;
    glm::vec2 keep{1.0f};
};

}  // namespace ec::app::bot
