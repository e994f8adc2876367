/*
 * Turns the settings data into pool entries: the list reader gives each entry to its own reader,
 * which resolves the template path at once, so later users get templates, not paths.
 */
#include "framework/pooling/PoolingSettings.h"

#include <string>
#include "engine/scene/Resources.h"
#include "engine/scene/Fields.h"

namespace ec::fw {

void PooledObjectSettings::Read(Fields& f) {
    std::string path;
    f("objectToPool", path);
    if (!path.empty()) {
        objectToPool = Resources::LoadTemplate(path);
        if (!objectToPool) f.Fail("objectToPool", "names a template that could not be read: '" + path + "'");
    }
    f("minimumPooledAmount", minimumPooledAmount, 0, kMaxPooledAmount);
}

void PoolingSettings::Read(Fields& f) { f("objectsToPool", objectsToPool); }

}  // namespace ec::fw
