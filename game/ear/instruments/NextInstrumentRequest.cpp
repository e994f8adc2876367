/*
 * Both accessors go through one RequestState held by RunState, so what one caller sets is what the
 * next reader sees.
 */
#include "game/ear/instruments/NextInstrumentRequest.h"

#include "engine/core/RunState.h"

namespace ec::game {
namespace {
struct RequestState {
    bool pending = false;
};
RequestState& S() { return RunState::Get<RequestState>(); }
}  // namespace

bool NextInstrumentRequest::Pending() { return S().pending; }
void NextInstrumentRequest::SetPending(bool pending) { S().pending = pending; }

}  // namespace ec::game
