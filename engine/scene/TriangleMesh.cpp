/*
 * Validates triangle meshes and keeps a process-wide table of meshes by name. Register stores a
 * maker, Find runs it on first demand and caches the result, and Has makes nothing.
 */
#include "engine/scene/TriangleMesh.h"

#include <cmath>
#include <map>
#include <fmt/format.h>

namespace ec {

std::string TriangleMesh::Problem() const {
    if (indices.empty()) return "has no triangles";
    if (indices.size() % 3 != 0) return fmt::format("has {} indices, not a multiple of 3", indices.size());
    if (positions.size() > 0x7fffffffu) return "has too many positions";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= positions.size())
            return fmt::format("index {} is {} but there are {} positions", i, indices[i], positions.size());
    for (const glm::vec3& p : positions)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return "has a position that is not a finite number";
    return {};
}

namespace {
struct Named {
    TriangleMeshes::Maker maker;
    std::shared_ptr<const TriangleMesh> made;
};
// Registration is code, not run state: it lives for the process like the
// component registry.
std::map<std::string, Named, std::less<>>& Table() {
    // Built on first use, so a Register call from a static initialiser in another file finds it
    // ready.
    static std::map<std::string, Named, std::less<>> t;
    return t;
}
}  // namespace

bool TriangleMeshes::Register(std::string_view name, Maker maker) {
    auto& e = Table()[std::string(name)];
    e.maker = std::move(maker);
    // Drops the cached mesh so that the next Find uses the new maker; holders of the old mesh keep
    // it.
    e.made.reset();
    return true;
}

std::shared_ptr<const TriangleMesh> TriangleMeshes::Find(std::string_view name) {
    auto& t = Table();
    auto it = t.find(name);
    if (it == t.end()) return nullptr;
    // A maker that returns null leaves nothing cached, so the next Find calls it again.
    if (!it->second.made && it->second.maker) it->second.made = it->second.maker();
    return it->second.made;
}

bool TriangleMeshes::Has(std::string_view name) { return Table().find(name) != Table().end(); }

}  // namespace ec
