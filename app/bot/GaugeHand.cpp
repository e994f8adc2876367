/*
 * Turns each gauge reading into a held or lifted finger, remembering the last choice between
 * calls.
 */
#include "app/bot/GaugeHand.h"

namespace ec::app::bot {

void GaugeHand::Act(const SeenGauge& gauge, BotFinger& finger) {
    if (!gauge.open) {
        finger.Hold();
        return;
    }
    const float middle = 0.5f * (gauge.low + gauge.high);
    const float band = 0.25f * (gauge.high - gauge.low);
    // Zone 0.4 to 0.8: releases below 0.5, holds above 0.7, between them keeps the last choice.
    if (holding && gauge.needle < middle - band) holding = false;
    else if (!holding && gauge.needle > middle + band) holding = true;
    if (holding) finger.Hold();
    else finger.Release();
}

}  // namespace ec::app::bot
