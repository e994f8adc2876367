/*
 * Reads and writes the run's saved values by text key, through one SaveStore held in the run's
 * state. Open and OpenForReading replace that store and Close shuts it down; every other operation
 * called with none open creates an in-memory store on the spot. Writes and deletions leave a trace
 * line first when tracing is on. Loads check that the stored kind is the requested one, and a
 * missing key or a different kind gives the caller's default, or nullopt for an enumeration.
 */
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

struct SaveState {
    std::unique_ptr<platform::SaveStore> store;
};

SaveState& S() { return RunState::Get<SaveState>(); }

[[gnu::noinline]] platform::SaveStore& OpenInMemory(SaveState& s) {
    s.store = std::make_unique<platform::SaveStore>(std::filesystem::path{});
    return *s.store;
}

[[gnu::always_inline]] inline platform::SaveStore& Store() {
    auto& s = S();
    return s.store ? *s.store : OpenInMemory(s);
}

template <class T> constexpr std::string_view TypeName() {
    if constexpr (std::same_as<T, bool>) return "bool";
    else if constexpr (std::same_as<T, std::int32_t>) return "int";
    else if constexpr (std::same_as<T, float>) return "float";
    else return "double";
}

void LogKindMismatch(std::string_view identifier, const SaveValue& stored, std::string_view loadedAs) {
    log::Error("save: \"{}\" holds a value of type {} but was loaded as {}; using the default", identifier,
               platform::KindName(platform::KindOf(stored)), loadedAs);
}

void TraceOp(std::string_view op, std::optional<std::string_view> key, std::optional<nlohmann::json> value) {
    nlohmann::json fields = {{"op", op}};
    if (key) fields["key"] = *key;
    if (value) fields["value"] = std::move(*value);
    trace::Write("save", std::move(fields));
}

}  // namespace

void SaveManager::Open(const std::filesystem::path& dataDir) {
    // The old store is shut down and destroyed before the new one is built, so a run never holds
    // two stores, even when the same folder is opened again.
    Close();
    auto& s = S();
    // An empty dataDir is passed on as it is: joined with FileName it would become a relative
    // path, naming a file in the working directory.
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
    // A second Close does nothing, and Shutdown runs only on a store that exists; going through
    // Store() here would create one just to close it.
    if (!s.store) return;
    s.store->Shutdown();
    s.store.reset();
}

bool SaveManager::IsPersistent() { return Store().Persistent(); }

template <SaveScalarType T> void SaveManager::Save(std::string_view identifier, T value) {
    if (trace::Enabled()) TraceOp("save", identifier, nlohmann::json(value));
    Store().Save(identifier, value);
}

template <SaveScalarType T> T SaveManager::Load(std::string_view identifier, T defaultValue) {
    // Exists and value in one lookup.
    const std::optional<SaveValue> stored = Store().Load(identifier);
    if (!stored) return defaultValue;
    // The kind must match exactly, nothing is converted: after Save of the int 3, Load<float> with
    // default 0.5 logs the mismatch and returns 0.5. The stored value stays as it was.
    const T* held = std::get_if<T>(&*stored);
    if (!held) {
        LogKindMismatch(identifier, *stored, TypeName<T>());
        return defaultValue;
    }
    return *held;
}

void SaveManager::SaveEnum(std::string_view identifier, std::int32_t value, std::string_view name) {
    if (trace::Enabled()) TraceOp("save", identifier, nlohmann::json(name));
    // Wrapped in EnumInt so that it is a different kind from a plain int: Load<std::int32_t> on
    // this key reports a mismatch, as LoadEnum does on a plain int. The name goes only to the
    // trace.
    Store().Save(identifier, EnumInt{value});
}

std::optional<std::int32_t> SaveManager::LoadEnum(std::string_view identifier, std::size_t count) {
    const std::optional<SaveValue> stored = Store().Load(identifier);
    if (!stored) return std::nullopt;
    const EnumInt* held = std::get_if<EnumInt>(&*stored);
    if (!held) {
        LogKindMismatch(identifier, *stored, "enum");
        return std::nullopt;
    }
    // With count 5, the values 0 to 4 pass, while -1 and 5 are logged and give nullopt.
    if (held->value < 0 || static_cast<std::size_t>(held->value) >= count) {
        log::Error("save: \"{}\" holds {}, outside its enumeration's {} values; using the default", identifier,
                   held->value, count);
        return std::nullopt;
    }
    return held->value;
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

// The template bodies are in this source file, so other files can link only to the types
// instantiated here. Another type needs its Save and Load lines, and a branch in TypeName, whose
// last case names everything else "double".
template void SaveManager::Save<bool>(std::string_view, bool);
template void SaveManager::Save<std::int32_t>(std::string_view, std::int32_t);
template void SaveManager::Save<float>(std::string_view, float);
template void SaveManager::Save<double>(std::string_view, double);
template bool SaveManager::Load<bool>(std::string_view, bool);
template std::int32_t SaveManager::Load<std::int32_t>(std::string_view, std::int32_t);
template float SaveManager::Load<float>(std::string_view, float);
template double SaveManager::Load<double>(std::string_view, double);

}  // namespace ec::fw
