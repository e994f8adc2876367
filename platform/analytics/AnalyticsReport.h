// A report to an analytics service: an event name and a parameter map whose
// values keep their type (integer, boolean or text), in insertion order.
#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>
#include <nlohmann/json.hpp>

namespace ec::platform {

using AnalyticsValue = std::variant<int, bool, std::string>;

class AnalyticsParams {
public:
    AnalyticsParams& Add(std::string key, AnalyticsValue value) {
        entries_.emplace_back(std::move(key), std::move(value));
        return *this;
    }
    const std::vector<std::pair<std::string, AnalyticsValue>>& Entries() const { return entries_; }
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<std::pair<std::string, AnalyticsValue>> entries_;
};

}  // namespace ec::platform
