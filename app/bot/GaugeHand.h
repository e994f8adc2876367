// The touch on the tweezers' gauge while they hold a hair: holding swings the
// needle down, releasing lets it back up, so the hand holds while the needle
// is above a band a quarter of the green zone's width either side of its
// middle and releases while it is below; the needle stays in the zone.
#pragma once
#include "app/bot/BotFinger.h"
#include "app/bot/Seen.h"

namespace ec::app::bot {

class GaugeHand {
public:
    void Act(const SeenGauge& gauge, BotFinger& finger);
    void Reset() { holding = false; }

private:
    bool holding = false;
};

}  // namespace ec::app::bot
