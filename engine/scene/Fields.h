// Reads a component's or settings asset's authored fields from JSON.
//
//   void Read(Fields& f) override { f("speed", speed); f("target", target); }
//
// A missing field keeps the default the constructor gave. A field of the wrong
// type throws DataError naming the file, the object and the field. Supported:
// bool, integers, float, double, std::string, glm vectors ([x,y,...]), glm::quat
// (Euler degrees [x,y,z]), enumerations with EnumNames (by name or number),
// std::vector of any of these, records with `void Read(Fields&)`, Ref<GameObject>
// and Ref<T> of a component (a path "Root/Child/..." from the file's top level,
// the component found on that object), and Ref<Transform>-like ObjectPath.
#pragma once
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include "engine/core/EnumNames.h"
#include "engine/scene/GameObject.h"

namespace ec {

class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Fields {
public:
    using Resolver = std::function<GameObject*(std::string_view path)>;

    Fields(const nlohmann::json& json, std::string file, std::string object, Resolver resolver = {})
        : json_(json), file_(std::move(file)), object_(std::move(object)), resolver_(std::move(resolver)) {}

    template <class T> void operator()(std::string_view name, T& out) {
        auto it = json_.find(name);
        if (it == json_.end() || it->is_null()) return;
        field_ = name;
        ReadValue(*it, out);
    }
    template <class T> void Required(std::string_view name, T& out) {
        if (!Has(name)) Fail(name, "is required");
        (*this)(name, out);
    }
    bool Has(std::string_view name) const { return json_.contains(name); }
    const nlohmann::json& Json() const { return json_; }
    const std::string& File() const { return file_; }
    const std::string& Object() const { return object_; }
    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;

private:
    [[noreturn]] void Expected(const char* what, const nlohmann::json& got) const;

    void ReadValue(const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) Expected("a boolean", j);
        v = j.get<bool>();
    }
    void ReadValue(const nlohmann::json& j, std::string& v) {
        if (!j.is_string()) Expected("a string", j);
        v = j.get<std::string>();
    }
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    void ReadValue(const nlohmann::json& j, T& v) {
        if (!j.is_number_integer() && !(j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>()))))
            Expected("an integer", j);
        if constexpr (std::is_unsigned_v<T>)
            if (j.get<long long>() < 0) Expected("a non-negative integer", j);
        v = static_cast<T>(j.get<long long>());
    }
    template <class T>
        requires std::is_floating_point_v<T>
    void ReadValue(const nlohmann::json& j, T& v) {
        if (!j.is_number()) Expected("a number", j);
        v = j.get<T>();
    }
    template <int N, class T, glm::qualifier Q> void ReadValue(const nlohmann::json& j, glm::vec<N, T, Q>& v) {
        if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) Expected("an array of numbers of the vector's size", j);
        for (int i = 0; i < N; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) Expected("an array of numbers", j);
            v[i] = j[static_cast<std::size_t>(i)].get<T>();
        }
    }
    void ReadValue(const nlohmann::json& j, glm::quat& q);
    template <NamedEnum E> void ReadValue(const nlohmann::json& j, E& v) {
        if (j.is_string()) {
            auto e = EnumFromName<E>(j.get<std::string>());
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
        const std::string base = field_;
        for (std::size_t i = 0; i < j.size(); ++i) {
            field_ = base + "[" + std::to_string(i) + "]";
            T item{};
            ReadValue(j[i], item);
            v.push_back(std::move(item));
        }
        field_ = base;
    }
    template <class T>
        requires requires(T& t, Fields& f) { t.Read(f); }
    void ReadValue(const nlohmann::json& j, T& v) {
        if (!j.is_object()) Expected("an object", j);
        Fields sub(j, file_, object_, resolver_);
        sub.prefix_ = prefix_ + field_ + ".";
        v.Read(sub);
    }
    void ReadValue(const nlohmann::json& j, Ref<GameObject>& r) { r = RefTo(ResolveObject(j)); }
    template <class T>
        requires std::is_base_of_v<Component, T>
    void ReadValue(const nlohmann::json& j, Ref<T>& r) {
        GameObject* o = ResolveObject(j);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (o && !c) Fail(field_, "names an object without the component this field needs");
        r = RefTo(c);
    }
    GameObject* ResolveObject(const nlohmann::json& j);

    const nlohmann::json& json_;
    std::string file_;
    std::string object_;
    std::string prefix_;
    std::string field_;
    Resolver resolver_;
};

}  // namespace ec
