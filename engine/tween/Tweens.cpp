/*
 * Hands the facade's calls to whichever TweenSystem is current and fills in the records of new
 * tweens. Make creates a record and returns its handle; for punches and shakes SetShape then adds
 * the oscillation settings through that handle.
 */
#include "engine/tween/Tweens.h"

namespace ec {

using namespace tween_detail;

void Tweens::Update(double gameDelta, double unscaledDelta) { TweenSystem::Current().Update(gameDelta, unscaledDelta); }

Tween Tweens::Make(Motion motion, ValueKind kind, Getter getter, Setter setter, const glm::vec4& end, float duration) {
    Tween handle;
    TweenSystem& sys = TweenSystem::Current();
    Record& r = sys.Create(handle);
    r.motion = motion;
    r.kind = kind;
    ColdOf(r).end = end;
    // A negative duration becomes 0, and so does NaN, since NaN > 0 is false.
    r.duration = duration > 0.0f ? duration : 0.0f;
    // Taken before the setter is moved from below; DelayedCall passes null, so its record gets
    // false.
    r.hasSetter = static_cast<bool>(setter);
    ColdOf(r).getter = std::move(getter);
    ColdOf(r).setter = std::move(setter);
    if (motion == Motion::Shake) {
        // Two draws make the seed, so the shake depends on the source's stream only.
        const auto a = static_cast<std::uint32_t>(sys.NextRandom() * 16777216.0f);
        // Separate statements fix the order of the draws. A draw of 0.5 gives 8388608; draws below
        // 1 stay under 2^24.
        const auto b = static_cast<std::uint32_t>(sys.NextRandom() * 16777216.0f);
        // The unsigned product wraps modulo 2^32 and reaches the high bits that b cannot.
        ColdOf(r).seed = a * 0x9E3779B1U ^ b;
    }
    return handle;
}

void Tweens::SetShape(const Tween& t, int vibrato, float elasticity, float randomness, bool fadeOut) {
    // A handle that no longer resolves changes nothing.
    if (Record* r = TweenSystem::Current().Resolve(t)) {
        ColdOf(*r).vibrato = vibrato;
        ColdOf(*r).elasticity = elasticity;
        ColdOf(*r).randomness = randomness;
        ColdOf(*r).fadeOut = fadeOut;
    }
}

Tween Tweens::DelayedCall(float delay, TweenCallback callback, bool unscaledTime) {
    // The delay is stored as the duration of a tween without a value, so the callback runs as its
    // completion.
    Tween t = Make(Motion::Call, ValueKind::None, nullptr, nullptr, glm::vec4(0.0f), delay);
    return t.SetUnscaledTime(unscaledTime).OnComplete(std::move(callback));
}

int Tweens::Kill(const void* target, bool complete) { return TweenSystem::Current().KillTarget(target, complete); }
int Tweens::KillAll(bool complete) { return TweenSystem::Current().KillAll(complete); }
bool Tweens::IsTweening(const void* target) { return TweenSystem::Current().IsTweening(target); }
int Tweens::ActiveCount() { return TweenSystem::Current().ActiveCount(); }
void Tweens::Reserve(std::size_t n) { TweenSystem::Current().Reserve(n); }
void Tweens::SetRandomSource(std::function<float()> source) { TweenSystem::Current().SetRandomSource(std::move(source)); }

}  // namespace ec
