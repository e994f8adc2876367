// A group of resource entries: one resource folder with its own entries and
// one nested group per subfolder, both in a fixed order. The catalog's static
// classes wrap one group each (GroupFacade gives them the group operations as
// static functions). Lists are built once and never change; the recursive
// list is built on its first request and the same list is returned after.
#pragma once
#include <mutex>
#include <string>
#include <vector>
#include "catalogs/ResourceEntry.h"

namespace ec::catalogs {

class ResourceGroup {
public:
    ResourceGroup(std::string name, std::vector<ResourceEntryBase*> entries, std::vector<const ResourceGroup*> groups);

    const std::string& Name() const { return name_; }
    const std::vector<ResourceEntryBase*>& GetContents() const { return entries_; }
    // Own entries, then each nested group's recursive contents in order.
    const std::vector<ResourceEntryBase*>& GetContentsRecursive() const;
    const std::vector<const ResourceGroup*>& Groups() const { return groups_; }

    template <class T> std::vector<EntryOf<T>*> GetContents() const { return Only<T>(GetContents()); }
    template <class T> std::vector<EntryOf<T>*> GetContentsRecursive() const { return Only<T>(GetContentsRecursive()); }

    void UnloadAll() const;
    void UnloadAllRecursive() const;

private:
    template <class T> static std::vector<EntryOf<T>*> Only(const std::vector<ResourceEntryBase*>& all) {
        std::vector<EntryOf<T>*> out;
        for (ResourceEntryBase* e : all)
            if (e->HoldsType<T>()) out.push_back(static_cast<EntryOf<T>*>(e));
        return out;
    }

    std::string name_;
    std::vector<ResourceEntryBase*> entries_;
    std::vector<const ResourceGroup*> groups_;
    mutable std::once_flag recursiveOnce_;
    mutable std::vector<ResourceEntryBase*> recursive_;
};

// Static operations of a group class `G` that has `static ResourceGroup& Group()`.
template <class G> struct GroupFacade {
    static const std::vector<ResourceEntryBase*>& GetContents() { return G::Group().GetContents(); }
    static const std::vector<ResourceEntryBase*>& GetContentsRecursive() { return G::Group().GetContentsRecursive(); }
    template <class T> static std::vector<EntryOf<T>*> GetContents() { return G::Group().template GetContents<T>(); }
    template <class T> static std::vector<EntryOf<T>*> GetContentsRecursive() {
        return G::Group().template GetContentsRecursive<T>();
    }
    static void UnloadAll() { G::Group().UnloadAll(); }
    static void UnloadAllRecursive() { G::Group().UnloadAllRecursive(); }
};

// The name a catalog member gets from an asset or folder name: spaces become
// underscores, characters that cannot stand in a name are dropped, runs of
// underscores collapse ("Fonts & Materials" -> "Fonts_Materials").
std::string MemberName(std::string_view name);

}  // namespace ec::catalogs
