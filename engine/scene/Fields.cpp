/*
 * Reads one JSON object field by field and turns mistakes in the data into a DataError that says
 * where they are. Prepare indexes the keys of a small object, and Lookup then records every name
 * asked and marks the indexed key it finds. The ReadValue overloads convert the value and report a
 * bad one through FailHere, which relies on field_ and indices_ describing the read in progress.
 * RejectUnknown compares the keys with the names asked, so it has to run after the read. A nested
 * record gets its own Fields, linked by parent_ so that messages show the whole path.
 */
#include "engine/scene/Fields.h"

#include <cmath>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace ec {
namespace {

constexpr std::size_t kPreviewChars = 40;
constexpr int kPreviewDepth = 3;
// Room for the names a large component asks for.
constexpr std::size_t kAskedReserve = 48;

// Appends a short rendering of `j`, never descending more than a few levels,
// so that a hostile value cannot make the message huge or the stack deep.
void AppendPreview(const nlohmann::json& j, int depth, std::string& out) {
    // Stops once past the limit, not at it: 40 characters are shown whole, while 41 or more tell
    // Preview that it has to cut.
    if (out.size() > kPreviewChars) return;
    if (j.is_array() || j.is_object()) {
        const bool array = j.is_array();
        out += array ? '[' : '{';
        // Depths 0 to 2 are opened and depth 3 is only hinted at, so [[[[1]]]] becomes
        // [[[[...]]]].
        if (depth >= kPreviewDepth) {
            if (!j.empty()) out += "...";
        } else {
            bool first = true;
            for (auto it = j.begin(); it != j.end() && out.size() <= kPreviewChars; ++it) {
                if (!first) out += ',';
                first = false;
                // Only objects have keys: key() throws on an array's iterator. Going through
                // dump() gives the key its quotes and escapes.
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
    // std::tolower is undefined for a negative char, hence the unsigned cast for bytes above 127.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t n = a.size(), m = b.size();
    // d[i][k] holds the edits that turn the first i letters of `a` into the first k of `b`. Row 0
    // and column 0 are therefore pure insertions and deletions.
    std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
    for (std::size_t k = 0; k <= m; ++k) d[0][k] = k;
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t k = 1; k <= m; ++k) {
            const std::size_t cost = lower(a[i - 1]) == lower(b[k - 1]) ? 0 : 1;
            d[i][k] = std::min({d[i - 1][k] + 1, d[i][k - 1] + 1, d[i - 1][k - 1] + cost});
            // "spede" and "speed" differ by their last two letters swapped, so d[5][5] becomes
            // d[3][3] + 1 = 1. Without this case it would be 2.
            if (i > 1 && k > 1 && lower(a[i - 1]) == lower(b[k - 2]) && lower(a[i - 2]) == lower(b[k - 1]))
                d[i][k] = std::min(d[i][k], d[i - 2][k - 2] + 1);
        }
    return d[n][m];
}

}  // namespace

std::string Fields::Preview(const nlohmann::json& j) {
    std::string out;
    AppendPreview(j, 0, out);
    // 37 characters and the dots make 40 again.
    if (out.size() > kPreviewChars) {
        out.resize(kPreviewChars - 3);
        out += "...";
    }
    return out;
}

// The allowance grows with the length: 2 edits for a name of up to 8 letters, 4 for one of 12.
// `maxEdits` can only lower it.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates, std::size_t maxEdits) {
    // Close enough to be a slip of the keyboard, not a different word.
    const std::size_t allowed = std::min(maxEdits, std::max<std::size_t>(2, name.size() / 3));
    std::string best;
    // One above the allowance, so a candidate at exactly `allowed` edits still wins and an empty
    // result means none was close. The strict comparison below keeps the earliest of equals.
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

// Spare lists of the names a read asks for: a load reads thousands of
// components, each of which would otherwise allocate its own.
static std::vector<std::vector<std::string_view>>& SpareAskedLists() {
    // One pool per thread, so lists are taken and given back without a lock.
    thread_local std::vector<std::vector<std::string_view>> spare;
    return spare;
}

Fields::~Fields() {
    auto& spare = SpareAskedLists();
    // Keeps at most 8 lists, and only those with the full reserve. Clearing matters because
    // Prepare takes a list as it is, and the names viewed in it may be gone by then; the memory
    // stays with the list.
    if (asked_.capacity() >= kAskedReserve && spare.size() < 8) {
        asked_.clear();
        spare.push_back(std::move(asked_));
    }
}

void Fields::Prepare() {
    if (auto& spare = SpareAskedLists(); !spare.empty()) {
        asked_ = std::move(spare.back());
        spare.pop_back();
    } else {
        asked_.reserve(kAskedReserve);
    }
    // Anything left unindexed is searched by Lookup through the JSON library. The limit of 32 keys
    // also matches the 32 bits of seen_, one per key.
    if (!json_.is_object() || json_.size() > kIndexedKeys) return;
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        const std::size_t i = keyCount_++;
        // The name is a view of the key inside the JSON, which must stay alive and unchanged while
        // this object is in use.
        keys_[i] = Key{it.key(), &*it};
        const std::size_t b = Bucket(keys_[i].name);
        // Puts the key at the head of its chain. "speed" gives 5*7 + 115*3 + 100 = 480, which is
        // bucket 32. If key 0 is already there and "speed" is key 4, next_[4] becomes 1 and the
        // bucket becomes 5.
        next_[i] = buckets_[b];
        buckets_[b] = static_cast<std::uint8_t>(i + 1);
    }
    indexed_ = true;
}

const nlohmann::json* Fields::Lookup(std::string_view name) {
    // Recorded even when the key is absent: suggestions are drawn from these names, and
    // RejectMisspelt needs the ones that were not found.
    asked_.push_back(name);
    if (indexed_) {
        for (std::size_t e = buckets_[Bucket(name)]; e != 0; e = next_[e - 1]) {
            const Key& k = keys_[e - 1];
            if (k.name.size() == name.size() && std::char_traits<char>::compare(k.name.data(), name.data(), name.size()) == 0) {
                seen_ |= std::uint32_t{1} << (e - 1);
                return k.value;
            }
        }
        return nullptr;
    }
    if (!json_.is_object()) return nullptr;
    auto it = json_.find(name);
    return it == json_.end() ? nullptr : &*it;
}

bool Fields::Asked(std::string_view key) const { return std::find(asked_.begin(), asked_.end(), key) != asked_.end(); }

// Drops repeats, since Has followed by a read records the same name twice. The search is
// quadratic, but it runs only once an error is being handled.
std::vector<std::string> Fields::AskedNames() const {
    std::vector<std::string> names;
    for (std::string_view name : asked_)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    return names;
}

void Fields::Unknown(const std::string& key, const std::string& near, std::string_view owner) const {
    std::string what = owner.empty() ? std::string("is not a known field") : fmt::format("is not a field of {}", owner);
    if (!near.empty()) what += fmt::format("; did you mean '{}'?", near);
    Fail(key, what);
}

void Fields::RejectUnknown(std::string_view owner) const {
    if (!json_.is_object()) return;
    if (indexed_) {
        // With 3 keys the mask is ~0 >> 29 = 7, so seen_ == 7 means that all were asked for. Zero
        // keys must be tested first, as a shift by 32 is undefined.
        if (keyCount_ == 0 || seen_ == (~std::uint32_t{0} >> (32 - keyCount_))) return;
        for (std::size_t i = 0; i < keyCount_; ++i)
            if (!(seen_ & (std::uint32_t{1} << i)))
                Unknown(std::string(keys_[i].name), NearestName(keys_[i].name, AskedNames()), owner);
        return;
    }
    for (auto it = json_.begin(); it != json_.end(); ++it)
        if (!Asked(it.key())) Unknown(it.key(), NearestName(it.key(), AskedNames()), owner);
}

// Returns quietly when no key fits, and ReadInto then rethrows the original error. Otherwise the
// error thrown here replaces it: "sped" beside a missing "speed" is reported as the misspelling.
void Fields::RejectMisspelt(std::string_view owner) const {
    if (!json_.is_object()) return;
    std::vector<std::string> missing;
    for (const std::string& name : AskedNames())
        if (!json_.contains(name)) missing.push_back(name);
    for (auto it = json_.begin(); it != json_.end(); ++it) {
        if (Asked(it.key())) continue;
        // One edit at most: the read stopped early, so a key it would have
        // asked for later may look like a name it asked for and missed.
        if (const std::string near = NearestName(it.key(), missing, 1); !near.empty()) Unknown(it.key(), near, owner);
    }
}

// Climbs through parent_ to the outermost object. For "count" in the third record of "waves", the
// parent supplies "waves[2]" and the message reads "waves[2].count".
std::string Fields::Prefix() const {
    if (!parent_) return {};
    return parent_->FieldPath(parent_->field_) + ".";
}

std::string Fields::FieldPath(std::string_view field) const {
    std::string path = Prefix();
    path += field;
    for (std::size_t i : indices_) path += fmt::format("[{}]", i);
    return path;
}

// Takes the field from the caller and adds no indices, so it also works before a read has set
// field_, as in Required, and after the read is over, as in RejectUnknown.
void Fields::Fail(std::string_view field, std::string_view what) const {
    throw DataError(fmt::format("{}: object '{}': field '{}{}' {}", file_, object_, Prefix(), field, what));
}

void Fields::FailHere(std::string_view what) const {
    throw DataError(fmt::format("{}: object '{}': field '{}' {}", file_, object_, FieldPath(field_), what));
}

void Fields::Expected(const char* what, const nlohmann::json& got) const {
    FailHere(fmt::format("should be {}, not {}", what, Preview(got)));
}

// A key set to null counts as absent, so the default stays. Lookup has still marked it, so it is
// not rejected as unknown.
const nlohmann::json* Fields::Find(std::string_view name) {
    const nlohmann::json* j = Lookup(name);
    return j && !j->is_null() ? j : nullptr;
}

bool Fields::IsNumber(const nlohmann::json& j) { return j.is_number(); }
bool Fields::IsObject(const nlohmann::json& j) { return j.is_object(); }
// Points into the JSON itself, so the result must not outlive the document.
const std::string* Fields::StringOf(const nlohmann::json& j) {
    return j.is_string() ? &j.get_ref<const std::string&>() : nullptr;
}
bool Fields::IntegerOf(const nlohmann::json& j, long long& out) {
    if (!j.is_number_integer()) return false;
    out = j.get<long long>();
    return true;
}
// The type test is needed because size() also answers for other values: 1 for a number or string,
// the key count for an object.
std::size_t Fields::ArraySize(const nlohmann::json& j, const char* what) {
    if (!j.is_array()) Expected(what, j);
    return j.size();
}
// Indexing a const value is unchecked, so `i` must be below what ArraySize returned.
const nlohmann::json& Fields::Element(const nlohmann::json& j, std::size_t i) { return j[i]; }

void Fields::ReadValue(const nlohmann::json& j, bool& v) {
    if (!j.is_boolean()) Expected("a boolean", j);
    v = j.get<bool>();
}

void Fields::ReadValue(const nlohmann::json& j, std::string& v) {
    if (!j.is_string()) Expected("a string", j);
    v = j.get_ref<const std::string&>();
}

std::int64_t Fields::ReadSigned(const nlohmann::json& j, std::int64_t min, std::int64_t max) {
    // Must come before the test below, which is also true for unsigned values: reading one above
    // the signed maximum as int64_t would turn it negative.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) OutOfRange(j, min, max);
        return static_cast<std::int64_t>(u);
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < min || i > max) OutOfRange(j, min, max);
        return i;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // Negated so that NaN fails here too. An infinity equals its own floor and is stopped by
        // the range test instead.
        if (!(d == std::floor(d))) Expected("an integer", j);
        // Compared in long double, where both bounds of every integer type are exact.
        if (static_cast<long double>(d) < static_cast<long double>(min) ||
            static_cast<long double>(d) > static_cast<long double>(max))
            OutOfRange(j, min, max);
        return static_cast<std::int64_t>(d);
    }
    Expected("an integer", j);
}

std::uint64_t Fields::ReadUnsigned(const nlohmann::json& j, std::uint64_t max) {
    constexpr std::uint64_t min = 0;
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > max) OutOfRange(j, min, max);
        return u;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        // The sign is tested first, since the cast would turn -1 into 18446744073709551615, which
        // passes when `max` is the 64-bit maximum.
        if (i < 0 || static_cast<std::uint64_t>(i) > max) OutOfRange(j, min, max);
        return static_cast<std::uint64_t>(i);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!(d == std::floor(d))) Expected("an integer", j);
        if (static_cast<long double>(d) < 0.0L || static_cast<long double>(d) > static_cast<long double>(max))
            OutOfRange(j, min, max);
        return static_cast<std::uint64_t>(d);
    }
    Expected("an integer", j);
}

void Fields::ReadValue(const nlohmann::json& j, float& v) {
    if (!j.is_number()) Expected("a number", j);
    v = j.get<float>();
    // Checked after the conversion because 1e39 is finite as a double but too large for a float.
    if (!std::isfinite(v)) Expected("a finite number", j);
}

void Fields::ReadValue(const nlohmann::json& j, double& v) {
    if (!j.is_number()) Expected("a number", j);
    v = j.get<double>();
    if (!std::isfinite(v)) Expected("a finite number", j);
}

// Goes through the vector overload, so a wrong size or a non-number is reported before any
// rotation is made.
void Fields::ReadValue(const nlohmann::json& j, glm::quat& q) {
    glm::vec3 e{0.0f};
    ReadValue(j, e);
    q = Transform::EulerToQuat(e);
}

void Fields::ReadValue(const nlohmann::json& j, Ref<GameObject>& r) { r = RefTo(ResolveObject(j)); }

// The type test comes in as a function pointer, so one plain function serves Ref<T> for every
// component type. An empty path gives null, while an object lacking the component is an error.
Component* Fields::ResolveComponent(const nlohmann::json& j, bool (*is)(const Component&)) {
    GameObject* o = ResolveObject(j);
    if (!o) return nullptr;
    for (auto& c : o->Components())
        if (!c->IsDestroyed() && is(*c)) return c.get();
    FailHere("names an object without the component this field needs");
}

GameObject* Fields::ResolveObject(const nlohmann::json& j) {
    if (!j.is_string()) Expected("an object path", j);
    const std::string& path = j.get_ref<const std::string&>();
    if (path.empty()) return nullptr;
    // Without a resolver the function is empty and calling it would throw std::bad_function_call,
    // so the path is reported as not found instead.
    GameObject* o = *resolver_ ? (*resolver_)(path) : nullptr;
    if (!o) FailHere(fmt::format("names '{}', which is not in the file", path));
    return o;
}

}  // namespace ec
