#include "framework/core/SaveManager.h"

#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Trace.h"
#include "platform/save/SaveStore.h"

namespace ec::fw {
namespace {

using platform::EnumInt;
using platform::SaveValue;
using platform::SaveValueKind;

struct SaveState {
    std::unique_ptr<platform::SaveStore> store;
};

SaveState& S() { return RunState::Get<SaveState>(); }

platform::SaveStore& Store() {
    auto& s = S();
    if (!s.store) s.store = std::make_unique<platform::SaveStore>(std::filesystem::path{});
    return *s.store;
}

template <class T> SaveValue ToValue(T value) {
    if constexpr (std::same_as<T, InstrumentType>) return EnumInt{static_cast<std::int32_t>(value)};
    else return value;
}

template <class T> constexpr std::string_view TypeName() {
    if constexpr (std::same_as<T, bool>) return "bool";
    else if constexpr (std::same_as<T, std::int32_t>) return "int";
    else if constexpr (std::same_as<T, float>) return "float";
    else if constexpr (std::same_as<T, double>) return "double";
    else return "InstrumentType";
}

// The framework saves one enumeration, so the store's enum kind is it.
std::string_view StoredTypeName(SaveValueKind kind) {
    return kind == SaveValueKind::EnumInt ? "InstrumentType" : platform::KindName(kind);
}

template <class T> nlohmann::json ToJson(T value) {
    if constexpr (std::same_as<T, InstrumentType>) return NameOf(value);
    else return value;
}

void TraceOp(std::string_view op, std::optional<std::string_view> key, std::optional<nlohmann::json> value) {
    nlohmann::json fields = {{"op", op}};
    if (key) fields["key"] = *key;
    if (value) fields["value"] = std::move(*value);
    trace::Write("save", std::move(fields));
}

}  // namespace

void SaveManager::Open(const std::filesystem::path& dataDir) {
    Close();
    auto& s = S();
    s.store = std::make_unique<platform::SaveStore>(dataDir.empty() ? dataDir : dataDir / FileName);
    if (s.store->Persistent()) log::Info("save store: {}", s.store->File().string());
}

void SaveManager::OpenForReading(const std::filesystem::path& dataDir) {
    Close();
    auto& s = S();
    s.store = std::make_unique<platform::SaveStore>(dataDir.empty() ? dataDir : dataDir / FileName,
                                                    platform::SaveAccess::ReadOnly);
    if (!dataDir.empty()) log::Info("save store: {}, read only: this run writes nothing to it", s.store->File().string());
}

void SaveManager::KeepWritesInMemory() {
    if (Store().Persistent()) log::Info("save store: from now on this run writes nothing to {}", Store().File().string());
    Store().KeepWritesInMemory();
}

void SaveManager::Close() {
    auto& s = S();
    if (!s.store) return;
    s.store->Shutdown();
    s.store.reset();
}

bool SaveManager::IsPersistent() { return Store().Persistent(); }

template <SaveValueType T> void SaveManager::Save(std::string_view identifier, T value) {
    if (trace::Enabled()) TraceOp("save", identifier, ToJson(value));
    Store().Save(identifier, ToValue(value));
}

template <SaveValueType T> T SaveManager::Load(std::string_view identifier, T defaultValue) {
    // Exists and value in one lookup.
    const std::optional<SaveValue> stored = Store().Load(identifier);
    if (!stored) return defaultValue;
    using Held = std::conditional_t<std::same_as<T, InstrumentType>, EnumInt, T>;
    const Held* held = std::get_if<Held>(&*stored);
    if (!held) {
        log::Error("save: \"{}\" holds a value of type {} but was loaded as {}; using the default", identifier,
                   StoredTypeName(platform::KindOf(*stored)), TypeName<T>());
        return defaultValue;
    }
    if constexpr (std::same_as<T, InstrumentType>) {
        if (held->value < 0 || held->value >= static_cast<std::int32_t>(EnumNames<InstrumentType>::names.size())) {
            log::Error("save: \"{}\" holds {}, which is no InstrumentType; using the default", identifier, held->value);
            return defaultValue;
        }
        return static_cast<InstrumentType>(held->value);
    } else {
        return *held;
    }
}

bool SaveManager::Exists(std::string_view identifier) { return Store().Exists(identifier); }

void SaveManager::Delete(std::string_view identifier) {
    if (trace::Enabled()) TraceOp("delete", identifier, std::nullopt);
    Store().Delete(identifier);
}

void SaveManager::DeleteAll() {
    if (trace::Enabled()) TraceOp("deleteAll", std::nullopt, std::nullopt);
    Store().Clear();
}

void SaveManager::Flush() { Store().Flush(); }

template void SaveManager::Save<bool>(std::string_view, bool);
template void SaveManager::Save<std::int32_t>(std::string_view, std::int32_t);
template void SaveManager::Save<float>(std::string_view, float);
template void SaveManager::Save<double>(std::string_view, double);
template void SaveManager::Save<InstrumentType>(std::string_view, InstrumentType);
template bool SaveManager::Load<bool>(std::string_view, bool);
template std::int32_t SaveManager::Load<std::int32_t>(std::string_view, std::int32_t);
template float SaveManager::Load<float>(std::string_view, float);
template double SaveManager::Load<double>(std::string_view, double);
template InstrumentType SaveManager::Load<InstrumentType>(std::string_view, InstrumentType);

}  // namespace ec::fw
