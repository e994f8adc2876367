// The one place through which the game keeps values between runs: a static
// facade over the platform save store. Every call returns at once: the store
// reads the file's whole table when it opens, answers Load and Exists from
// it, and writes in the background.
//
// Value types: bool, int (32-bit), float, double, and any named enumeration
// over a 32-bit int (SavedEnum: kept as its number under the store's one
// enumeration kind, traced by name). A Load with another type than the one
// saved, or of a number outside the enumeration, yields the caller's default
// and one error line. Save, Delete and DeleteAll write a "save" trace line.
//
// Open(dataDir) starts the store for a run on "<dataDir>/save.db"; Close()
// drains and closes it (the app calls it on quit). Without an open store (or
// with an empty folder) the values live in memory for the run: tests rely on
// this. State is per run (RunState): RunState::Reset() drains and drops it.
// Main thread only.
#pragma once
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <type_traits>
#include "engine/core/EnumNames.h"

namespace ec::fw {

template <class T>
concept SaveScalarType =
    std::same_as<T, bool> || std::same_as<T, std::int32_t> || std::same_as<T, float> || std::same_as<T, double>;

// An enumeration with names (EnumNames, values contiguous from 0) over a 32-bit int.
template <class E>
concept SavedEnum = NamedEnum<E> && std::same_as<std::underlying_type_t<E>, std::int32_t>;

template <class T>
concept SaveValueType = SaveScalarType<T> || SavedEnum<T>;

class SaveManager {
public:
    static constexpr std::string_view FileName = "save.db";

    // Closes any store already open first. Empty folder: memory only.
    static void Open(const std::filesystem::path& dataDir);
    // For a run that must leave the player's values as they are (a level
    // opened for testing or authoring): reads them, and keeps every write of
    // the run in memory. Nothing of the file is created or changed.
    static void OpenForReading(const std::filesystem::path& dataDir);
    // The same from now on for a store already open; what was written before
    // still reaches the file.
    static void KeepWritesInMemory();
    static void Close();
    // True when values reach a file (false in memory-only mode).
    static bool IsPersistent();

    template <SaveScalarType T> static void Save(std::string_view identifier, T value);
    template <SaveScalarType T> static T Load(std::string_view identifier, T defaultValue);
    template <SavedEnum E> static void Save(std::string_view identifier, E value) {
        SaveEnum(identifier, static_cast<std::int32_t>(value), NameOf(value));
    }
    template <SavedEnum E> static E Load(std::string_view identifier, E defaultValue) {
        const auto stored = LoadEnum(identifier, EnumNames<E>::names.size());
        return stored ? static_cast<E>(*stored) : defaultValue;
    }
    static bool Exists(std::string_view identifier);
    static void Delete(std::string_view identifier);
    static void DeleteAll();

    // Waits until every earlier write has reached the file.
    static void Flush();

private:
    static void SaveEnum(std::string_view identifier, std::int32_t value, std::string_view name);
    // The stored number when it is an enumeration's and in [0, count).
    static std::optional<std::int32_t> LoadEnum(std::string_view identifier, std::size_t count);
};

}  // namespace ec::fw
