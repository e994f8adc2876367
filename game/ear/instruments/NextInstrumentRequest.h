// Whether an instrument has been asked for (ActivateNextInstrumentEvent) since
// the last wax or hair came out. ActivateInstrumentManager sets it on each
// request and clears it when it sends out the instrument that pulled one; a
// hook or tweezers that withdrew with its element reads it once it is out, and
// asks to come back only if no request came meanwhile. Kept apart from the
// manager so that an instrument needs no knowledge of the manager.
#pragma once

namespace ec::game {

struct NextInstrumentRequest {
    // False at launch.
    static bool Pending();
    static void SetPending(bool pending);
};

}  // namespace ec::game
