/*
 * Implements the Tween handle, through which callers configure, control and query a tween whose
 * state lives in a TweenSystem record. Each call resolves the handle afresh, and a tween that is
 * gone makes setters do nothing and queries return false or zero. Setters go through Modify, which
 * also takes the record off the fast path. Some fields sit in the Record itself and the rest are
 * reached through ColdOf.
 */
#include "engine/tween/Tween.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenSystem.h"

namespace ec {

using tween_detail::Record;

namespace {

Record* Find(const Tween& t) { return TweenSystem::Current().Resolve(t); }

// Returns the handle even when the tween is gone, so a chain of setters can run on without checks.
template <class F> Tween Modify(const Tween& t, F&& f) {
    if (Record* r = Find(t)) {
        f(*r);
        r->fast = false;  // the next advance takes the full step, which sees the change
    }
    return t;
}

}  // namespace

bool Tween::IsActive() const { return Find(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const Record* r = Find(*this);
    // A tween still waiting out its delay counts as playing, since only the pause flag is tested.
    return r && !r->paused;
}

// Leaves overshoot and period as earlier calls set them.
Tween Tween::SetEase(Ease ease) const {
    return Modify(*this, [&](Record& r) { r.ease = ease; });
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
    return Modify(*this, [&](Record& r) {
        r.ease = ease;
        ColdOf(r).overshoot = overshoot;
    });
}

Tween Tween::SetEase(Ease ease, float overshoot, float period) const {
    return Modify(*this, [&](Record& r) {
        r.ease = ease;
        ColdOf(r).overshoot = overshoot;
        ColdOf(r).period = period;
    });
}

Tween Tween::SetDelay(float seconds) const {
    return Modify(*this, [&](Record& r) {
        // Has no effect once the delay has run out. Negative values and NaN both fail the
        // comparison and become 0.
        if (!r.delayDone) ColdOf(r).delay = seconds > 0.0f ? seconds : 0.0f;
    });
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    return Modify(*this, [&](Record& r) {
        // Any negative count is stored as -1, meaning endless, and 0 becomes 1; later code tests
        // endless as loops < 0.
        ColdOf(r).loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r.loopType = type;
    });
}

Tween Tween::SetUnscaledTime(bool unscaled) const {
    return Modify(*this, [&](Record& r) { r.unscaled = unscaled; });
}

Tween Tween::SetRelative(bool relative) const {
    return Modify(*this, [&](Record& r) {
        // Ignored once the tween has started.
        if (!r.started) ColdOf(r).relative = relative;
    });
}

// Stores the pointer alone and makes no link, so this overload does not tie the tween to the
// target's lifetime.
Tween Tween::SetTarget(const void* target) const {
    return Modify(*this, [&](Record& r) { ColdOf(r).target = target; });
}

namespace {

tween_detail::Link LinkTo(const GameObject& object) {
    // The lambda captures nothing and gets the object back from a void pointer, so its cast must
    // name the very type stored beside it.
    return {object.AliveToken(), &object,
            [](const void* o) { return static_cast<const GameObject*>(o)->IsDestroyed(); }};
}

tween_detail::Link LinkTo(const Component& component) {
    return {component.AliveToken(), &component, [](const void* o) {
                const auto* c = static_cast<const Component*>(o);
                // World marks an object destroyed before its components, so the owner is asked
                // too; otherwise the component would still seem alive while its siblings run their
                // last hooks.
                return c->IsDestroyed() || c->GetGameObject().IsDestroyed();
            }};
}

}  // namespace

// targetLink and link are separate slots, so SetTarget and SetLink can name different objects
// without overwriting each other. Both raise `linked` and report the change to the system.
Tween Tween::SetTarget(const GameObject& object) const {
    return Modify(*this, [&](Record& r) {
        ColdOf(r).target = &object;
        ColdOf(r).targetLink = LinkTo(object);
        r.linked = true;
        TweenSystem::Current().LinksChanged();
    });
}

Tween Tween::SetTarget(const Component& component) const {
    return Modify(*this, [&](Record& r) {
        ColdOf(r).target = &component;
        ColdOf(r).targetLink = LinkTo(component);
        r.linked = true;
        TweenSystem::Current().LinksChanged();
    });
}

// Leaves the target as it is; a second SetLink replaces the first.
Tween Tween::SetLink(const GameObject& object) const {
    return Modify(*this, [&](Record& r) {
        ColdOf(r).link = LinkTo(object);
        r.linked = true;
        TweenSystem::Current().LinksChanged();
    });
}

Tween Tween::SetLink(const Component& component) const {
    return Modify(*this, [&](Record& r) {
        ColdOf(r).link = LinkTo(component);
        r.linked = true;
        TweenSystem::Current().LinksChanged();
    });
}

// There is one slot per event, so setting a callback again replaces the earlier one.
Tween Tween::OnStart(TweenCallback cb) const {
    return Modify(*this, [&](Record& r) { ColdOf(r).onStart = std::move(cb); });
}
Tween Tween::OnUpdate(TweenCallback cb) const {
    return Modify(*this, [&](Record& r) {
        ColdOf(r).onUpdate = std::move(cb);
        // Tests the stored callback because cb has been moved from. The flag must change together
        // with the slot; an empty callback clears it.
        r.hasOnUpdate = static_cast<bool>(ColdOf(r).onUpdate);
    });
}
Tween Tween::OnStepComplete(TweenCallback cb) const {
    return Modify(*this, [&](Record& r) { ColdOf(r).onStepComplete = std::move(cb); });
}
Tween Tween::OnComplete(TweenCallback cb) const {
    return Modify(*this, [&](Record& r) { ColdOf(r).onComplete = std::move(cb); });
}
Tween Tween::OnKill(TweenCallback cb) const {
    return Modify(*this, [&](Record& r) { ColdOf(r).onKill = std::move(cb); });
}

void Tween::Kill(bool complete) const {
    if (Record* r = Find(*this)) TweenSystem::Current().Kill(*r, complete);
}

void Tween::Complete() const {
    Record* r = Find(*this);
    // An endless tween has no last loop to complete, so the call leaves it running.
    if (r && ColdOf(*r).loops >= 0) TweenSystem::Current().Kill(*r, true);
}

void Tween::Pause() const {
    Modify(*this, [](Record& r) { r.paused = true; });
}

void Tween::Play() const {
    Modify(*this, [](Record& r) {
        r.paused = false;
        TweenSystem::Current().LinksChanged();  // not checked while paused
    });
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    const Record* r = Find(*this);
    if (!r || !r->started) return 0.0f;
    if (r->finished) return 1.0f;
    // Avoids a division by zero for a tween without length.
    if (r->duration <= 0.0f) return 0.0f;
    const float inLoop = static_cast<float>(r->loopElapsed / static_cast<double>(r->duration));
    if (!includeLoops || ColdOf(*r).loops < 0) return inLoop;
    // With 4 loops of 2 s, one completed and 1 s into the next, this gives (1 + 0.5) / 4 = 0.375.
    return (static_cast<float>(r->completedLoops) + inLoop) / static_cast<float>(ColdOf(*r).loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const Record* r = Find(*this);
    if (!r || !r->started) return 0.0f;
    if (!includeLoops) return static_cast<float>(r->loopElapsed);
    // Once finished, loopElapsed stands for the last loop, so only the loops before it are added:
    // 3 loops of 2 s with loopElapsed at 2 give 2 * 2 + 2 = 6.
    const int before = r->finished ? ColdOf(*r).loops - 1 : r->completedLoops;
    return static_cast<float>(static_cast<double>(before) * r->duration + r->loopElapsed);
}

// Leaves out the delay. With loops included, 3 loops of 2 s give 6, and an endless tween gives -1.
float Tween::Duration(bool includeLoops) const {
    const Record* r = Find(*this);
    if (!r) return 0.0f;
    if (!includeLoops) return r->duration;
    if (ColdOf(*r).loops < 0) return -1.0f;
    return r->duration * static_cast<float>(ColdOf(*r).loops);
}

float Tween::Delay() const {
    const Record* r = Find(*this);
    return r ? ColdOf(*r).delay : 0.0f;
}

// SetLoops never stores 0, which is what a tween that is gone returns.
int Tween::Loops() const {
    const Record* r = Find(*this);
    return r ? ColdOf(*r).loops : 0;
}

int Tween::CompletedLoops() const {
    const Record* r = Find(*this);
    return r ? r->completedLoops : 0;
}

}  // namespace ec
