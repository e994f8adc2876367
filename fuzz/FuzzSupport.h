// Shared by the fuzz targets: one engine run for the whole process (a run per
// input would measure start-up, not the code under test), quiet logs, and the
// input as text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include "engine/main/Engine.h"
#include "engine/core/Log.h"

namespace ec::fuzz {

inline Engine& Run() {
    static std::unique_ptr<Engine> engine = [] {
        log::SetStderrLevel(log::Level::Error);
        return std::make_unique<Engine>(EngineConfig{{"Fuzz Scene"}});
    }();
    return *engine;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace ec::fuzz
