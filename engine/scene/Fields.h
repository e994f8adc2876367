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
// The JSON is read out of line, so that a component reading its fields does
// not compile the JSON library.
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
#include <nlohmann/json_fwd.hpp>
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
    const nlohmann::json* Find(std::string_view name);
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

    // What the templates below ask of a value.
    static bool IsNumber(const nlohmann::json& j);
    static bool IsObject(const nlohmann::json& j);
    // The string a value holds, null when it is not one.
    static const std::string* StringOf(const nlohmann::json& j);
    // The integer a value holds (any integer, signed or not, as long long); false when it is not one.
    static bool IntegerOf(const nlohmann::json& j, long long& out);
    // The number of elements of an array; anything else fails as not `what`.
    std::size_t ArraySize(const nlohmann::json& j, const char* what);
    static const nlohmann::json& Element(const nlohmann::json& j, std::size_t i);

    void ReadValue(const nlohmann::json& j, bool& v);
    void ReadValue(const nlohmann::json& j, std::string& v);
    // Integers never narrow: a value outside [min, max] is an error, as is a
    // fraction. 2.0 reads as 2.
    std::int64_t ReadSigned(const nlohmann::json& j, std::int64_t min, std::int64_t max);
    std::uint64_t ReadUnsigned(const nlohmann::json& j, std::uint64_t max);
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    void ReadValue(const nlohmann::json& j, T& v) {
        using L = std::numeric_limits<T>;
        if constexpr (L::is_signed)
            v = static_cast<T>(ReadSigned(j, L::min(), L::max()));
        else
            v = static_cast<T>(ReadUnsigned(j, L::max()));
    }
    // Finite numbers only.
    void ReadValue(const nlohmann::json& j, float& v);
    void ReadValue(const nlohmann::json& j, double& v);
    template <int N, class T, glm::qualifier Q> void ReadValue(const nlohmann::json& j, glm::vec<N, T, Q>& v) {
        const char* what = "an array of numbers of the vector's size";
        if (ArraySize(j, what) != static_cast<std::size_t>(N)) Expected(what, j);
        for (int i = 0; i < N; ++i) {
            const nlohmann::json& e = Element(j, static_cast<std::size_t>(i));
            if (!IsNumber(e)) Expected("an array of numbers", j);
            // Each component as a lone value: integers range-checked, floats finite.
            T component{};
            ReadValue(e, component);
            v[i] = component;
        }
    }
    void ReadValue(const nlohmann::json& j, glm::quat& q);
    template <NamedEnum E> void ReadValue(const nlohmann::json& j, E& v) {
        long long i = 0;
        if (const std::string* name = StringOf(j)) {
            auto e = EnumFromName<E>(*name);
            if (!e) Expected("a known name", j);
            v = *e;
        } else if (IntegerOf(j, i)) {
            if (i < 0 || i >= static_cast<long long>(EnumNames<E>::names.size())) Expected("a known value", j);
            v = static_cast<E>(i);
        } else {
            Expected("a name", j);
        }
    }
    template <class T> void ReadValue(const nlohmann::json& j, std::vector<T>& v) {
        const std::size_t n = ArraySize(j, "an array");
        v.clear();
        v.reserve(n);
        indices_.push_back(0);
        for (std::size_t i = 0; i < n; ++i) {
            indices_.back() = i;
            T item{};
            ReadValue(Element(j, i), item);
            v.push_back(std::move(item));
        }
        indices_.pop_back();
    }
    template <class T>
        requires requires(T& t, Fields& f) { t.Read(f); }
    void ReadValue(const nlohmann::json& j, T& v) {
        if (!IsObject(j)) Expected("an object", j);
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
