/*
 * Looks up the name on the template's own JSON node.
 */
#include "engine/scene/ObjectTemplate.h"

#include "engine/core/JsonParse.h"

namespace ec {

std::string ObjectTemplate::Name() const { return StringOr(*node_, "name", {}); }

}  // namespace ec
