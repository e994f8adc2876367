// Reading the drawn UI that both bots look at: a button as it takes taps and
// the tweezers' gauge as its needle and green zone are drawn.
#pragma once
#include "app/bot/Seen.h"

namespace ec {
class Button;
}
namespace ec::game {
class UITweezerPanel;
}

namespace ec::app::bot {

// Not ready when null, hidden or not taking taps.
SeenButton ReadButton(const Button* button);
// Closed when null or hidden.
SeenGauge ReadGauge(const game::UITweezerPanel* panel);

}  // namespace ec::app::bot
