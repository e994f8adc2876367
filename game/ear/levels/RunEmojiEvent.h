// The patient should react: an ear element asks for an emoji face when it is
// hit, pulled, burnt or collected. The Ear scene's EmojiManager listens and
// shows the face; the element knows nothing of the pop-up.
#pragma once
#include <string_view>
#include "framework/core/events/EventRecord.h"
#include "game/core/GameTypes.h"

namespace ec::game {

struct RunEmojiEvent {
    static constexpr std::string_view Name = "RunEmojiEvent";
    game::EmojiType EmojiType = game::EmojiType::None;
    template <class V> void VisitFields(V&& v) const { v("EmojiType", EmojiType); }
};

}  // namespace ec::game
