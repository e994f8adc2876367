#include "game/presentation/EarLocationScreen.h"

#include "engine/core/RunState.h"

namespace ec::game {
namespace {
struct EarLocationScreenStatics {
    Multicast<> activatePanel;
};
}  // namespace

Multicast<>& EarLocationScreen::ActivatePanel() { return RunState::Get<EarLocationScreenStatics>().activatePanel; }

}  // namespace ec::game
