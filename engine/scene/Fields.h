// Reads a component's or settings asset's authored fields from JSON.
//
//   void Read(Fields& f) override { f("speed", speed); f("target", target); }
//
// A missing field keeps the default the constructor gave. A field of the wrong
// type, or an integer out of range, throws DataError naming the file, the
// object and the field. Every name asked for is recorded, present or not, so
// that the loader can reject a key nobody asked for (a misspelled field) with
// the nearest asked name as a suggestion: ReadInto. Names are kept by
// reference until the read ends: pass literals. Supported:
// bool, integers, float, double, std::string, glm vectors ([x,y,...]), glm::quat
// (Euler degrees [x,y,z]), enumerations with EnumNames (by name or number),
// std::vector of any of these, records with `void Read(Fields&)`, Ref<GameObject>
// and Ref<T> of a component (a path "Root/Child/..." from the file's top level,
// the component found on that object), and Ref<Transform>-like ObjectPath.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include "engine/core/EnumNames.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace ec {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The candidate closest to `name` when it is close enough to be a slip of
// the keyboard (at most `maxEdits` edits, case ignored), else empty.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates,
                        std::size_t maxEdits = std::numeric_limits<std::size_t>::max());

class Fields {
public:
    using Resolver = std::function<GameObject*(std::string_view path)>;

    Fields(const nlohmann::json& json, std::string file, std::string object, Resolver resolver = {})
        : json_(json), ownFile_(std::move(file)), ownObject_(std::move(object)), ownResolver_(std::move(resolver)) {
        file_ = ownFile_;
        object_ = ownObject_;
        resolver_ = &ownResolver_;
        Prepare();
    }
    // Borrows the file, object and resolver, which must outlive the read (a
    // loader that reads many components of one build).
    struct Borrowed {};
    Fields(Borrowed, const nlohmann::json& json, std::string_view file, std::string_view object, const Resolver& resolver)
        : json_(json), file_(file), object_(object), resolver_(&resolver) {
        Prepare();
    }
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;
    ~Fields();

    template <class T> void operator()(std::string_view name, T& out) {
        const nlohmann::json* j = Find(name);
        if (!j) return;
        field_ = name;
        ReadValue(*j, out);
    }
    // A number that must lie in [min, max] (a count with its upper bound).
    template <class T>
        requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
    void operator()(std::string_view name, T& out, T min, T max) {
        (*this)(name, out);
        if (!(out >= min && out <= max)) Fail(name, fmt::format("should be from {} to {}", min, max));
    }
    template <class T> void Required(std::string_view name, T& out) {
        if (!Has(name)) Fail(name, "is required");
        (*this)(name, out);
    }
    bool Has(std::string_view name) { return Lookup(name) != nullptr; }
    // The raw value of a field the caller reads itself; null when absent or null.
    const nlohmann::json* Find(std::string_view name) {
        const nlohmann::json* j = Lookup(name);
        return j && !j->is_null() ? j : nullptr;
    }
    // Marks a key as known without reading it (one the caller has read).
    void Ask(std::string_view name) { Lookup(name); }
    // Reads `target` (anything with Read(Fields&)) and then rejects every key
    // it did not ask for. When the read itself fails, a key that looks like a
    // misspelling of a name it asked for and did not find is reported instead:
    // that is the real mistake behind a "required" or dangling-name error.
    template <class T> void ReadInto(T& target, std::string_view owner = {}) {
        try {
            target.Read(*this);
        } catch (const DataError&) {
            RejectMisspelt(owner);
            throw;
        }
        RejectUnknown(owner);
    }
    // Throws for the first key that no one asked for, naming `owner` (the
    // component type) when given and the nearest asked name when one is close.
    void RejectUnknown(std::string_view owner = {}) const;
    std::string_view File() const { return file_; }
    std::string_view Object() const { return object_; }
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

private:
    // Asks for a name and returns its value (null when absent). Names asked are
    // kept, by reference, for the messages about unknown keys: a name is a
    // literal, or a string that outlives the read; the keys of a small object are
    // indexed once, so that asking for a field most components leave out costs
    // a few length compares.
    const nlohmann::json* Lookup(std::string_view name);
    // Indexes the keys and takes a buffer for the names asked.
    void Prepare();
    bool Asked(std::string_view key) const;
    std::vector<std::string> AskedNames() const;
    // The field being read as its message names it: prefix, name and indices.
    std::string FieldPath(std::string_view field) const;
    std::string Prefix() const;

    [[noreturn]] void Expected(const char* what, const nlohmann::json& got) const;
    void RejectMisspelt(std::string_view owner) const;
    [[noreturn]] void Unknown(const std::string& key, const std::string& near, std::string_view owner) const;
    template <class N> [[noreturn]] void OutOfRange(const nlohmann::json& got, N min, N max) const {
        FailHere(fmt::format("should be an integer from {} to {}, not {}", min, max, Preview(got)));
    }
    [[noreturn]] void FailHere(std::string_view what) const;
    static std::string Preview(const nlohmann::json& j);

    void ReadValue(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) Expected("a boolean", j);
        v = j.get<bool>();
    }
    void ReadValue(const nlohmann::json& j, std::string& v) {
        if (!j.is_string()) Expected("a string", j);
        v = j.get_ref<const std::string&>();
    }
    // Integers never narrow: a value outside T's range is an error, as is a
    // fraction. 2.0 reads as 2.
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    void ReadValue(const nlohmann::json& j, T& v) {
        using L = std::numeric_limits<T>;
        if (j.is_number_unsigned()) {
            const auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(L::max())) OutOfRange(j, +L::min(), +L::max());
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            const auto i = j.get<std::int64_t>();
            if (i < 0 && !L::is_signed) OutOfRange(j, +L::min(), +L::max());
            if constexpr (L::is_signed)
                if (i < static_cast<std::int64_t>(L::min()) || i > static_cast<std::int64_t>(L::max()))
                    OutOfRange(j, +L::min(), +L::max());
            if constexpr (!L::is_signed)
                if (static_cast<std::uint64_t>(i) > static_cast<std::uint64_t>(L::max())) OutOfRange(j, +L::min(), +L::max());
            v = static_cast<T>(i);
        } else if (j.is_number_float()) {
            const double d = j.get<double>();
            if (!(d == std::floor(d))) Expected("an integer", j);
            // Compared in long double, where both bounds of every integer type are exact.
            if (static_cast<long double>(d) < static_cast<long double>(L::min()) ||
                static_cast<long double>(d) > static_cast<long double>(L::max()))
                OutOfRange(j, +L::min(), +L::max());
            v = static_cast<T>(d);
        } else {
            Expected("an integer", j);
        }
    }
    template <class T>
        requires std::is_floating_point_v<T>
    void ReadValue(const nlohmann::json& j, T& v) {
        if (!j.is_number()) Expected("a number", j);
        v = j.get<T>();
        if (!std::isfinite(v)) Expected("a finite number", j);
    }
    template <int N, class T, glm::qualifier Q> void ReadValue(const nlohmann::json& j, glm::vec<N, T, Q>& v) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) Expected("an array of numbers of the vector's size", j);
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) Expected("an array of numbers", j);
            // Each component as a lone value: integers range-checked, floats finite.
            T component{};
            ReadValue(j[static_cast<std::size_t>(i)], component);
            v[i] = component;
        }
    }
    void ReadValue(const nlohmann::json& j, glm::quat& q);
    template <NamedEnum E> void ReadValue(const nlohmann::json& j, E& v) {
        if (j.is_string()) {
            auto e = EnumFromName<E>(j.get_ref<const std::string&>());
            if (!e) Expected("a known name", j);
            v = *e;
        } else if (j.is_number_integer()) {
            const auto i = j.get<long long>();
            if (i < 0 || i >= static_cast<long long>(EnumNames<E>::names.size())) Expected("a known value", j);
            v = static_cast<E>(i);
        } else {
            Expected("a name", j);
        }
    }
    template <class T> void ReadValue(const nlohmann::json& j, std::vector<T>& v) {
        if (!j.is_array()) Expected("an array", j);
        v.clear();
        v.reserve(j.size());
        indices_.push_back(0);
        for (std::size_t i = 0; i < j.size(); ++i) {
            indices_.back() = i;
            T item{};
            ReadValue(j[i], item);
            v.push_back(std::move(item));
        }
        indices_.pop_back();
    }
    template <class T>
        requires requires(T& t, Fields& f) { t.Read(f); }
    void ReadValue(const nlohmann::json& j, T& v) {
        if (!j.is_object()) Expected("an object", j);
        Fields sub(Borrowed{}, j, file_, object_, *resolver_);
        sub.parent_ = this;
        sub.ReadInto(v);
    }
    void ReadValue(const nlohmann::json& j, Ref<GameObject>& r);
    template <class T>
        requires std::is_base_of_v<Component, T>
    void ReadValue(const nlohmann::json& j, Ref<T>& r) {
        r = RefTo(dynamic_cast<T*>(ResolveComponent(j, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; })));
    }
    GameObject* ResolveObject(const nlohmann::json& j);
    // The first live component of the named object that `is` accepts; null for a
    // null path, a failure for an object without one.
    Component* ResolveComponent(const nlohmann::json& j, bool (*is)(const Component&));

    struct Key {
        std::string_view name;
        const nlohmann::json* value;
    };
    static constexpr std::size_t kIndexedKeys = 32;
    static constexpr std::size_t kBuckets = 64;
    static std::size_t Bucket(std::string_view name) {
        if (name.empty()) return 0;
        return (name.size() * 7 + static_cast<unsigned char>(name.front()) * 3 + static_cast<unsigned char>(name.back())) &
               (kBuckets - 1);
    }

    const nlohmann::json& json_;
    std::string ownFile_;
    std::string ownObject_;
    Resolver ownResolver_;
    std::string_view file_;
    std::string_view object_;
    const Resolver* resolver_ = nullptr;
    const Fields* parent_ = nullptr;  // the record's owner, whose field this is
    std::string_view field_;  // the caller's name, for the read it is in
    std::vector<std::size_t> indices_;  // the element being read, per array level
    std::array<Key, kIndexedKeys> keys_;
    // Indexed keys by a hash of length and end letters: each entry is a key's
    // index plus one (0 ends the chain), chained through next_.
    std::array<std::uint8_t, kBuckets> buckets_{};
    std::array<std::uint8_t, kIndexedKeys> next_;
    std::size_t keyCount_ = 0;
    bool indexed_ = false;
    std::uint32_t seen_ = 0;  // indexed keys asked for
    std::vector<std::string_view> asked_;  // every name asked, as the caller gave it
};

}  // namespace ec
