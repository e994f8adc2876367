#include "engine/scene/Fields.h"

#include <fmt/format.h>
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ec {
namespace {

constexpr std::size_t kPreviewChars = 40;
constexpr int kPreviewDepth = 3;

// Appends a short rendering of `j`, never descending more than a few levels,
// so that a hostile value cannot make the message huge or the stack deep.
void AppendPreview(const nlohmann::json& j, int depth, std::string& out) {
    if (out.size() > kPreviewChars) return;
    if (j.is_array() || j.is_object()) {
        const bool array = j.is_array();
        out += array ? '[' : '{';
        if (depth >= kPreviewDepth) {
            if (!j.empty()) out += "...";
        } else {
            bool first = true;
            for (auto it = j.begin(); it != j.end() && out.size() <= kPreviewChars; ++it) {
                if (!first) out += ',';
                first = false;
                if (!array) out += nlohmann::json(it.key()).dump() + ':';
                AppendPreview(*it, depth + 1, out);
            }
        }
        out += array ? ']' : '}';
    } else {
        out += j.dump();
    }
}

// Edit distance where a swap of two neighbours counts as one edit, ignoring case.
std::size_t Distance(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t k = 0; k <= m; ++k) d[0][k] = k;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t k = 1; k <= m; ++k) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[k - 1]) ? 0 : 1;
            d[i][k] = std::min({d[i - 1][k] + 1, d[i][k - 1] + 1, d[i - 1][k - 1] + cost});
            if (i > 1 && k > 1 && lower(a[i - 1]) == lower(b[k - 2]) && lower(a[i - 2]) == lower(b[k - 1]))
                d[i][k] = std::min(d[i][k], d[i - 2][k - 2] + 1);
        }
    return d[n][m];
}

}  // namespace

std::string Fields::Preview(const nlohmann::json& j) {
    std::string out;
    AppendPreview(j, 0, out);
    if (out.size() > kPreviewChars) out = out.substr(0, kPreviewChars - 3) + "...";
    return out;
}

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates, std::size_t maxEdits) {
    // Close enough to be a slip of the keyboard, not a different word.
    const std::size_t allowed = std::min(maxEdits, std::max<std::size_t>(2, name.size() / 3));
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& c : candidates) {
        const std::size_t d = Distance(name, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

void Fields::Unknown(const std::string& key, const std::string& near, std::string_view owner) const {
    std::string what = owner.empty() ? std::string("is not a known field") : fmt::format("is not a field of {}", owner);
    if (!near.empty()) what += fmt::format("; did you mean '{}'?", near);
    Fail(key, what);
}

void Fields::RejectUnknown(std::string_view owner) const {
    if (!json_.is_object()) return;
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (std::find(asked_.begin(), asked_.end(), it.key()) == asked_.end())
            Unknown(it.key(), NearestName(it.key(), asked_), owner);
}

void Fields::RejectMisspelt(std::string_view owner) const {
    if (!json_.is_object()) return;
    std::vector<std::string> missing;
    for (const std::string& name : asked_)
        if (!json_.contains(name)) missing.push_back(name);
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        if (std::find(asked_.begin(), asked_.end(), it.key()) != asked_.end()) continue;
        // One edit at most: the read stopped early, so a key it would have
        // asked for later may look like a name it asked for and missed.
        if (const std::string near = NearestName(it.key(), missing, 1); !near.empty()) Unknown(it.key(), near, owner);
    }
}

void Fields::Fail(std::string_view field, std::string_view what) const {
    throw DataError(fmt::format("{}: object '{}': field '{}{}' {}", file_, object_, prefix_, field, what));
}

void Fields::Expected(const char* what, const nlohmann::json& got) const {
    Fail(field_, fmt::format("should be {}, not {}", what, Preview(got)));
}

void Fields::ReadValue(const nlohmann::json& j, glm::quat& q) {
    glm::vec3 e{0.0f};
    ReadValue(j, e);
    q = Transform::EulerToQuat(e);
}

void Fields::ReadValue(const nlohmann::json& j, Ref<GameObject>& r) { r = RefTo(ResolveObject(j)); }

Component* Fields::ResolveComponent(const nlohmann::json& j, bool (*is)(const Component&)) {
    GameObject* o = ResolveObject(j);
    if (!o) return nullptr;
    for (auto& c : o->Components())
        if (!c->IsDestroyed() && is(*c)) return c.get();
    Fail(field_, "names an object without the component this field needs");
}

GameObject* Fields::ResolveObject(const nlohmann::json& j) {
    if (!j.is_string()) Expected("an object path", j);
    const std::string path = j.get<std::string>();
    if (path.empty()) return nullptr;
    GameObject* o = resolver_ ? resolver_(path) : nullptr;
    if (!o) Fail(field_, fmt::format("names '{}', which is not in the file", path));
    return o;
}

}  // namespace ec
