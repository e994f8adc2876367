/*
 * Keeps one axis source in the run's state; each entry's query passes it the entry's name and
 * takes one field of the answer.
 */
#include "catalogs/InputAxisCatalog.h"

#include "engine/core/RunState.h"

namespace ec::catalogs {
namespace {
struct AxisSourceState {
    AxisSource source;
};
}  // namespace

void InputAxisEntry::SetSource(AxisSource source) { RunState::Get<AxisSourceState>().source = std::move(source); }

AxisReading InputAxisEntry::Read() const {
    auto& s = RunState::Get<AxisSourceState>();
    return s.source ? s.source(name_) : AxisReading{};
}

}  // namespace ec::catalogs
