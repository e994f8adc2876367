/*
 * Gives access to the current run's draw lists through RunState.
 */
#include "engine/render/RenderLists.h"

#include "engine/core/RunState.h"

namespace ec {

RenderLists& RenderLists::Get() { return RunState::Get<RenderLists>(); }

}  // namespace ec
