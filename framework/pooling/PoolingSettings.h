// The object pool's settings asset ("Pooling System/Settings"): which template
// objects to keep copies of, and how many copies to make in advance.
//
//   {"objectsToPool": [
//      {"objectToPool": "Effects/Pimple Hit", "minimumPooledAmount": 3},
//      {}                                   <- an empty entry, skipped
//   ]}
//
// `objectToPool` is the resource path of a template object file. A path that
// names no readable template makes the whole asset bad (one error naming the
// file and the field), like any other bad value.
#pragma once
#include <memory>
#include <vector>
#include "engine/scene/ObjectTemplate.h"

namespace ec {
class Fields;
}

namespace ec::fw {

struct PooledObjectSettings {
    static constexpr int kMaxPooledAmount = 1000;  // copies made up front, per entry

    std::shared_ptr<const ObjectTemplate> objectToPool;  // null: an empty entry
    int minimumPooledAmount = 0;

    const std::shared_ptr<const ObjectTemplate>& ObjectToPool() const { return objectToPool; }
    int MinimumPooledAmount() const { return minimumPooledAmount; }
    void Read(Fields& f);
};

struct PoolingSettings {
    std::vector<PooledObjectSettings> objectsToPool;

    const std::vector<PooledObjectSettings>& ObjectsToPool() const { return objectsToPool; }
    void Read(Fields& f);
};

}  // namespace ec::fw
