// A template object: an object tree in a data file (a whole template file, or
// one object inside a scene file), from which copies are made.
#pragma once
#include <memory>
#include <string>
#include <nlohmann/json.hpp>
#include "engine/core/JsonParse.h"

namespace ec {

class ObjectTemplate {
public:
    ObjectTemplate(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node, std::string file)
        : doc_(std::move(doc)), node_(node), file_(std::move(file)) {}
    const nlohmann::json& Json() const { return *node_; }
    const std::string& File() const { return file_; }
    const std::shared_ptr<const nlohmann::json>& Document() const { return doc_; }
    std::string Name() const { return StringOr(*node_, "name", {}); }

private:
    std::shared_ptr<const nlohmann::json> doc_;
    const nlohmann::json* node_;
    std::string file_;
};

}  // namespace ec
