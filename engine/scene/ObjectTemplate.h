// A template object: an object tree in a data file (a whole template file, or
// one object inside a scene file), from which copies are made.
#pragma once
#include <memory>
#include <string>
#include <nlohmann/json_fwd.hpp>

namespace ec {

class ObjectTemplate {
public:
    ObjectTemplate(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node, std::string file)
        : ObjectTemplate(std::move(doc), node, std::make_shared<const std::string>(std::move(file))) {}
    // Every object of a loaded file shares its file name.
    ObjectTemplate(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node, std::shared_ptr<const std::string> file)
        : doc_(std::move(doc)), node_(node), file_(std::move(file)) {}
    const nlohmann::json& Json() const { return *node_; }
    const std::string& File() const { return *file_; }
    const std::shared_ptr<const std::string>& SharedFile() const { return file_; }
    const std::shared_ptr<const nlohmann::json>& Document() const { return doc_; }
    std::string Name() const;

private:
    std::shared_ptr<const nlohmann::json> doc_;
    const nlohmann::json* node_;
    std::shared_ptr<const std::string> file_;
};

}  // namespace ec
