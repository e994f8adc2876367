// Transform shortcuts: what they move, rotations the short or the long way,
// punches and shakes returning home, and tweens whose object is destroyed.
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace ec {
namespace {

// An empty component, so that a test can destroy a tween's owner while the game object holding it
// lives on.
struct TweenOwner : Component {
    EC_COMPONENT(TweenOwner)
};

class TransformTweens : public test::EngineFixture {
protected:
    // Runs the given number of updates, each of the full length: Advance(0.25f, 3) passes 0.75 s,
    // not 0.25 s split in three. Both time arguments of Update get the same value.
    static void Advance(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i) Tweens::Update(seconds, seconds);
    }
    static void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
    // Angle between two rotations, in degrees.
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        // inverse(a) * b is the turn that leads from a to b. Normalizing keeps rounding from
        // pushing its w beyond 1, where an arc cosine has no value.
        return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
    }
};

// The parent sits at x = 10, so a mix-up of world and local space shows as an error of 10 on x.
TEST_F(TransformTweens, MovesWorldAndLocalPositions) {
    GameObject& parent = GameObject::Create("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    GameObject& child = GameObject::Create("child", &parent.GetTransform());
    Transform& t = child.GetTransform();
    t.SetLocalPosition({0, 0, 0});

    // The child already stands at world x = 10, so only z changes: 2 at half time. At the end,
    // local x is still 0.
    Tweens::Move(t, {10, 0, 4}, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectNear(t.Position(), {10, 0, 2});
    Advance(0.5f);
    ExpectNear(t.LocalPosition(), {0, 0, 4});

    Tweens::LocalMove(t, {1, 2, 3}, 1.0f).SetEase(Ease::Linear);
    Advance(1.0f);
    ExpectNear(t.LocalPosition(), {1, 2, 3});
    ExpectNear(t.Position(), {11, 2, 3});

    // One axis only; another tween moving y at the same time is kept.
    Tweens::MoveX(t, 20, 1.0f).SetEase(Ease::Linear);
    // The parent has no y offset, so local and world y agree. Half way, x is 11 + 9/2 = 15.5 and y
    // is 2 - 2/2 = 1; a tween that wrote the whole position would undo the other's axis.
    Tweens::LocalMoveY(t, 0, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    ExpectNear(t.Position(), {15.5f, 1, 3});
    Advance(0.5f);
    ExpectNear(t.Position(), {20, 0, 3});
}

TEST_F(TransformTweens, ScalesUniformlyOrPerAxis) {
    Transform& t = GameObject::Create("o").GetTransform();
    t.SetLocalScale(glm::vec3(0));
    Tweens::Scale(t, 1.0f, 0.5f).SetEase(Ease::OutBounce).SetDelay(0.1f);
    // One step covers the 0.1 s delay and the full 0.5 s run, so time left over from the delay
    // must count towards the tween.
    Advance(0.6f);
    ExpectNear(t.LocalScale(), glm::vec3(1));
    Tweens::Scale(t, glm::vec3(2, 3, 4), 1.0f).SetEase(Ease::Linear);
    // Starts from the scale of 1 left by the tween above: half way to (2, 3, 4) is (1.5, 2, 2.5).
    Advance(0.5f);
    ExpectNear(t.LocalScale(), {1.5f, 2, 2.5f});
}

TEST_F(TransformTweens, FastRotationTakesTheShortWay) {
    Transform& t = GameObject::Create("o").GetTransform();
    t.SetEulerAngles({0, 350, 0});
    Tweens::Rotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    // From 350 to 10 the short way is 20 degrees through 0, reached at half time. Interpolating
    // the plain numbers would give 180 here.
    Advance(0.5f);
    EXPECT_NEAR(AngleBetween(t.Rotation(), Transform::EulerToQuat({0, 0, 0})), 0.0f, 1e-2f);
    Advance(0.5f);
    EXPECT_NEAR(AngleBetween(t.Rotation(), Transform::EulerToQuat({0, 10, 0})), 0.0f, 1e-2f);
}

TEST_F(TransformTweens, BeyondThreeSixtyTurnsAsWritten) {
    Transform& t = GameObject::Create("o").GetTransform();
    Tweens::LocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Advance(0.125f);  // 90 degrees
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), Transform::EulerToQuat({0, 0, 90})), 0.0f, 1e-2f);
    Advance(0.25f);  // 270 degrees: the short way would never pass here
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), Transform::EulerToQuat({0, 0, 270})), 0.0f, 1e-2f);
    // Two whole turns end where they began, so this check alone would also pass for an object that
    // never turned. The checks at 90 and 270 prove the motion.
    Advance(0.625f);
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-2f);
}

TEST_F(TransformTweens, IncrementalSpinKeepsTurning) {
    // The brush head: +95 degrees about z per loop, endless.
    Transform& t = GameObject::Create("o").GetTransform();
    // Incremental loops start where the last one ended: after two loops at 190 degrees, half a
    // loop adds 47.5, giving 237.5.
    Tweens::Rotate(t, {0, 0, 95}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Advance(0.5f, 5);  // 2.5 loops
    EXPECT_NEAR(AngleBetween(t.Rotation(), Transform::EulerToQuat({0, 0, 237.5f})), 0.0f, 1e-2f);
}

TEST_F(TransformTweens, QuaternionRotationSlerps) {
    Transform& t = GameObject::Create("o").GetTransform();
    // angleAxis needs a unit axis, hence the normalize. The axis is tilted between x and y so that
    // the turn is not about a single coordinate axis.
    const glm::quat to = glm::angleAxis(glm::radians(120.0f), glm::normalize(glm::vec3(1, 1, 0)));
    Tweens::LocalRotate(t, to, 1.0f).SetEase(Ease::Linear);
    Advance(0.5f);
    // A slerp has constant angular speed under a linear ease, so half the time gives half the arc:
    // 60 of 120 degrees.
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), glm::quat(1, 0, 0, 0)), 60.0f, 1e-2f);
    Advance(0.5f);
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), to), 0.0f, 1e-2f);
}

TEST_F(TransformTweens, PunchesSwingAndComeBack) {
    Transform& t = GameObject::Create("o").GetTransform();
    t.SetLocalScale(glm::vec3(1));
    bool done = false;
    // 0.4 s with vibrato 10: four half-swings; the first peaks at the full punch.
    Tweens::PunchScale(t, glm::vec3(0.4f), 0.4f, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    // Each half-swing lasts 0.4 / 4 = 0.1 s and peaks in its middle, so the first peak is at 0.05
    // s and the second at 0.15 s.
    Advance(0.05f);
    ExpectNear(t.LocalScale(), glm::vec3(1.4f));
    Advance(0.1f);  // second half-swing peak: backwards, 3/4 of the punch
    ExpectNear(t.LocalScale(), glm::vec3(1.0f - 0.3f));
    Advance(0.25f);
    EXPECT_TRUE(done);
    ExpectNear(t.LocalScale(), glm::vec3(1));

    t.SetLocalPosition({1, 2, 3});
    // 0.2 s with vibrato 3 gives the minimum of two half-swings. The second would go backwards,
    // and elasticity 0 flattens it.
    Tweens::PunchPosition(t, {0, 1, 0}, 0.2f, 3, 0.0f).SetEase(Ease::Linear);
    // Starts far above any height the punch reaches, so the first sample replaces it.
    float lowest = 10.0f;
    for (int i = 0; i < 20; ++i) {
        Advance(0.01f);
        lowest = std::min(lowest, t.LocalPosition().y);
    }
    EXPECT_GE(lowest, 2.0f - 1e-5f);  // elasticity 0: never beyond the start
    ExpectNear(t.LocalPosition(), {1, 2, 3});

    t.SetLocalEulerAngles({0, 0, 30});
    Tweens::PunchRotation(t, {0, 0, 20}, 0.4f).SetEase(Ease::Linear);
    // The first peak again, now in degrees: the punch adds to the starting angle, 30 + 20 = 50.
    Advance(0.05f);
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), Transform::EulerToQuat({0, 0, 50})), 0.0f, 1e-2f);
    Advance(0.35f);
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), Transform::EulerToQuat({0, 0, 30})), 0.0f, 1e-2f);
}

TEST_F(TransformTweens, ShakesStayWithinStrengthAndReturnHome) {
    Transform& t = GameObject::Create("o").GetTransform();
    t.SetLocalPosition({0, 0, 5});
    Tweens::ShakePosition(t, 0.5f, 0.05f, 10, 90, true).SetEase(Ease::OutExpo);
    float farthest = 0.0f;
    // 40 steps of 1/64 s make 0.625 s, past the 0.5 s shake, so the last position is the resting
    // one. 1/64 is exact in binary, so the steps add up without rounding.
    for (int i = 0; i < 40; ++i) {
        Advance(1.0f / 64.0f);
        farthest = std::max(farthest, glm::length(t.LocalPosition() - glm::vec3(0, 0, 5)));
    }
    // The lower bound matters as much as the upper one: a shake that did nothing would pass every
    // other check here.
    EXPECT_GT(farthest, 0.01f);
    EXPECT_LE(farthest, 0.05f + 1e-5f);
    ExpectNear(t.LocalPosition(), {0, 0, 5});

    // A rotation shake about z only: x and y never move.
    t.SetLocalEulerAngles({0, 0, 0});
    Tweens::ShakeRotation(t, 1.3f, glm::vec3(0, 0, 10), 10, 90, true).SetEase(Ease::InBounce, 0.95f);
    float maxZ = 0.0f;
    for (int i = 0; i < 84; ++i) {  // 1.3125 s
        Advance(1.0f / 64.0f);
        // A turn about z leaves the z axis where it is, so any tilt about x or y shows up as a
        // change of this vector.
        const glm::vec3 fwd = t.LocalRotation() * glm::vec3(0, 0, 1);
        ExpectNear(fwd, {0, 0, 1}, 1e-4f);
        maxZ = std::max(maxZ, AngleBetween(t.LocalRotation(), glm::quat(1, 0, 0, 0)));
    }
    EXPECT_GT(maxZ, 0.5f);
    EXPECT_LE(maxZ, 10.0f + 1e-3f);
    EXPECT_NEAR(AngleBetween(t.LocalRotation(), glm::quat(1, 0, 0, 0)), 0.0f, 1e-2f);
}

TEST_F(TransformTweens, ShakesFollowTheInjectedRandomSource) {
    // Each run makes its own object and sets the seeded source before the shake is created, so
    // that its random draws come from that seed. KillAll then leaves no tween behind for the next
    // run.
    auto run = [](std::uint32_t seed) {
        std::mt19937 rng(seed);
        // The lambda holds its own copy of the generator and must be mutable, since each draw
        // advances that copy.
        Tweens::SetRandomSource([rng]() mutable { return std::uniform_real_distribution<float>(0, 1)(rng); });
        Transform& t = GameObject::Create("o").GetTransform();
        Tweens::ShakeScale(t, 0.35f, 0.12f, 4, 90, true).SetEase(Ease::Linear);
        Advance(0.1f);
        const glm::vec3 s = t.LocalScale();
        Tweens::KillAll();
        return s;
    };
    const glm::vec3 a = run(1), b = run(1), c = run(2);
    // Compared exactly, with no tolerance: the same seed must repeat the same steps to the last
    // bit.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(TransformTweens, KillByTransformLeavesOthers) {
    Transform& a = GameObject::Create("a").GetTransform();
    Transform& b = GameObject::Create("b").GetTransform();
    Tweens::Move(a, {1, 0, 0}, 1.0f);
    Tweens::Scale(a, 2.0f, 1.0f);
    Tween other = Tweens::Move(b, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(&a));
    // Both tweens on a count, the move and the scale, though neither was given a target by hand:
    // the shortcuts key their tweens by the transform.
    EXPECT_EQ(Tweens::Kill(&a), 2);
    EXPECT_FALSE(Tweens::IsTweening(&a));
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TransformTweens, ADestroyedTargetIsKilledSilently) {
    GameObject& obj = GameObject::Create("doomed");
    GameObject& child = GameObject::Create("child", &obj.GetTransform());
    int callbacks = 0;
    Tween onObj = Tweens::Move(obj.GetTransform(), {5, 0, 0}, 1.0f)
                      .OnUpdate([&] { ++callbacks; })
                      .OnComplete([&] { ++callbacks; })
                      .OnKill([&] { ++callbacks; });
    Tween onChild = Tweens::ShakeRotation(child.GetTransform(), 1.0f, 10.0f).OnKill([&] { ++callbacks; });
    Advance(0.25f);
    // The one call is OnUpdate of the move. The count must stay at 1 from here on, which shows
    // that neither OnComplete nor either OnKill runs.
    EXPECT_EQ(callbacks, 1);

    // Only the parent is destroyed by name; its child goes with it, and so must the child's shake.
    GameObject::Destroy(obj);
    TheWorld().FlushDestroyed();  // end of frame: the objects are gone
    Advance(0.25f);
    // Goes past the 1 s length of both tweens, so a late OnComplete would be caught as well.
    Advance(1.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(onObj.IsActive());
    EXPECT_FALSE(onChild.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Links are checked again only when something ended: a tween paused across
// its object's destroy (and frames of checks that skip it) must still end when
// it plays, not write to the freed transform.
TEST_F(TransformTweens, APausedTweenOfADestroyedObjectEndsWhenItPlays) {
    GameObject& obj = GameObject::Create("paused");
    GameObject& other = GameObject::Create("other");
    int kills = 0;
    Tween t = Tweens::Move(obj.GetTransform(), {5, 0, 0}, 1.0f).OnKill([&] { ++kills; });
    Tween running = Tweens::Move(other.GetTransform(), {5, 0, 0}, 2.0f);
    Advance(0.25f);
    t.Pause();
    GameObject::Destroy(obj);
    TheWorld().FlushDestroyed();
    // Three frames with the target gone and its tween paused, while the other tween keeps the
    // updates busy.
    Advance(0.25f, 3);
    EXPECT_TRUE(t.IsActive());  // paused: left as it is
    t.Play();
    Advance(0.25f);
    EXPECT_FALSE(t.IsActive());
    // Ending through a destroyed object is silent, so OnKill is not called even though the tween
    // is no longer active.
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(running.IsActive());
    // The running tween has had 0.25 + 0.75 + 0.25 = 1.25 s of its 2 s, which is 0.625 of the way
    // before easing.
    ExpectNear(other.GetTransform().Position(), glm::vec3(5.0f * EaseValue(kDefaultEase, 0.625f), 0, 0));
}

// A move without callbacks advances on the quick path once it runs: a change
// through its handle, a kill by an earlier tween's callback in the same frame
// and its object's end must all still reach it.
TEST_F(TransformTweens, AMoveOnTheQuickPathStillHearsItsHandleAndOtherTweens) {
    GameObject& a = GameObject::Create("a");
    GameObject& b = GameObject::Create("b");
    GameObject& c = GameObject::Create("c");
    Tween moveA = Tweens::Move(a.GetTransform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    int frames = 0;
    // Its place in the order of creation matters: after moveA but before moveB, so its callback
    // runs ahead of moveB's turn in the same frame.
    Tween killer = Tweens::Value(0.0f, 1.0f, 10.0f, [](float) {});
    Tween moveB = Tweens::Move(b.GetTransform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Tween moveC = Tweens::Move(c.GetTransform(), {4, 0, 0}, 1.0f).SetEase(Ease::Linear);
    // Two frames rather than one, so the moves are already under way when the handles change them.
    // At 0.5 s each move stands at x = 2.
    Advance(0.25f, 2);
    ExpectNear(a.GetTransform().Position(), {2, 0, 0});

    // Made later than the killer: killed before its turn, it does not move this frame.
    killer.OnUpdate([&] {
        if (++frames == 1) moveB.Kill();
    });
    moveA.Pause();
    // Changed while running: the move now has a second loop that leads back, instead of ending at
    // 1 s.
    moveC.SetLoops(2, LoopType::Yoyo);
    Advance(0.25f);
    EXPECT_FALSE(moveB.IsActive());
    ExpectNear(b.GetTransform().Position(), {2, 0, 0});
    ExpectNear(a.GetTransform().Position(), {2, 0, 0});  // paused
    // moveC is now at 1.25 s, a quarter into its way back: 4 - 1 = 3.
    Advance(0.5f);
    ExpectNear(c.GetTransform().Position(), {3, 0, 0});  // on its way back
    moveA.Play();
    // moveA stopped at 0.5 s and resumes there, so it stands at 0.75 s and x = 3; the paused time
    // is not made up.
    Advance(0.25f);
    ExpectNear(a.GetTransform().Position(), {3, 0, 0});

    GameObject::Destroy(a);
    TheWorld().FlushDestroyed();
    // moveA had a quarter of its run left, so it ends because its object is gone and not because
    // it finished. moveC, at 1.75 s, is untouched and stands at x = 1.
    Advance(0.25f);
    EXPECT_FALSE(moveA.IsActive());
    EXPECT_TRUE(moveC.IsActive());
    ExpectNear(c.GetTransform().Position(), {1, 0, 0});
}

TEST_F(TransformTweens, ALinkedComponentEndsItsTweens) {
    GameObject& holder = GameObject::Create("holder");
    TweenOwner& owner = holder.AddComponent<TweenOwner>();
    float x = 0.0f;
    bool completed = false;
    Tween t = Tweens::Value(0.0f, 1.0f, 1.0f, [&](float v) { x = v; }).SetLink(owner).OnComplete([&] { completed = true; });
    // Linked to the game object rather than the component, so it must outlive the component and
    // end only with the holder.
    Tween call = Tweens::DelayedCall(1.0f, [&] { completed = true; }).SetLink(holder);
    // A shortcut of another layer: keyed by its component and ended with it.
    float alpha = 0.0f;
    // No SetLink here: naming the component as target is enough both to find the tween by it and
    // to end the tween with it.
    Tween fade = Tweens::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 1.0f).SetTarget(owner);
    EXPECT_TRUE(Tweens::IsTweening(&owner));
    Advance(0.25f);
    // Destroys the component alone; the holder stays until the later call.
    GameObject::Destroy(owner);
    TheWorld().FlushDestroyed();
    Advance(0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(call.IsActive());
    GameObject::Destroy(holder);
    TheWorld().FlushDestroyed();
    // Total time is now 1.5 s, beyond the 1 s at which the call and the tween would have set the
    // flag, so a false flag proves that both ended early.
    Advance(1.0f);
    EXPECT_FALSE(call.IsActive());
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace ec
