/*
 * Flattens a folder tree into one list of entry pointers, own entries first, and unloads through
 * the lists. The pointers are not owned, so entries and nested groups must outlive the group.
 */
#include "catalogs/ResourceGroup.h"

#include <cctype>

namespace ec::catalogs {

ResourceGroup::ResourceGroup(std::string name, std::vector<ResourceEntryBase*> entries,
                             std::vector<const ResourceGroup*> groups)
    : name_(std::move(name)), entries_(std::move(entries)), groups_(std::move(groups)) {}

const std::vector<ResourceEntryBase*>& ResourceGroup::GetContentsRecursive() const {
    // Concurrent first requests wait for one build. Each nested group uses its own flag, so the
    // recursion works as long as no group contains itself.
    std::call_once(recursiveOnce_, [this] {
        recursive_ = entries_;
        for (const ResourceGroup* g : groups_) {
            const auto& sub = g->GetContentsRecursive();
            recursive_.insert(recursive_.end(), sub.begin(), sub.end());
        }
    });
    return recursive_;
}

void ResourceGroup::UnloadAll() const {
    for (ResourceEntryBase* e : entries_) e->Unload();
}

void ResourceGroup::UnloadAllRecursive() const {
    for (ResourceEntryBase* e : GetContentsRecursive()) e->Unload();
}

// For example "2D & Fx" first becomes "2D_Fx", the second space adding no further underscore, then
// "_2D_Fx", since a name cannot start with a digit.
std::string MemberName(std::string_view name) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        char put;
        if (std::isalnum(c) || c == '_') put = ch;
        else if (c == ' ') put = '_';
        else continue;
        if (put == '_' && !out.empty() && out.back() == '_') continue;
        out.push_back(put);
    }
    if (!out.empty() && std::isdigit(static_cast<unsigned char>(out.front()))) out.insert(out.begin(), '_');
    return out;
}

}  // namespace ec::catalogs
