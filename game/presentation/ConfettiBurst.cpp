/*
 * Builds a fixed set of confetti pieces in Awake and animates those same objects again on each
 * Play. Random numbers come from Next, which advances the shared `state`, so the order of its
 * calls decides how the burst looks.
 */
#include "game/presentation/ConfettiBurst.h"

#include <algorithm>
#include <cmath>
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace ec::game {

EC_REGISTER_COMPONENT(ConfettiBurst);

void ConfettiBurst::Read(Fields& f) {
    f("count", count);
    f("seed", seed);
    f("sprites", sprites);
    f("colors", colors);
    f("sizeMin", sizeMin);
    f("sizeMax", sizeMax);
    f("burstRadiusMin", burstRadiusMin);
    f("burstRadiusMax", burstRadiusMax);
    f("burstAspect", burstAspect);
    f("burstDuration", burstDuration);
    f("fallDistance", fallDistance);
    f("fallSpread", fallSpread);
    f("fallDuration", fallDuration);
    f("fadeDuration", fadeDuration);
    f("spinDegrees", spinDegrees);
}

float ConfettiBurst::Next() {
    // Unsigned overflow is intended: it wraps modulo 2^32. The top 24 bits over 2^24 fit a float
    // exactly, so the result stays below 1.
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 16777216.0f;
}

void ConfettiBurst::Awake() {
    state = seed;
    for (int i = 0; i < count; ++i) {
        GameObject& piece = GameObject::Create("Confetti " + std::to_string(i + 1), &GetTransform());
        Image& image = piece.AddComponent<Image>();
        // One draw scales both sides together: 0.5 with the default sizes gives 26 x 14.
        RectTransform::Of(piece).SetSizeDelta(sizeMin + (sizeMax - sizeMin) * Next());
        image.SetRaycastTarget(false);
        if (!sprites.empty()) image.SetSprite(sprites[static_cast<std::size_t>(i) % sprites.size()]);
        if (!colors.empty()) image.SetColor(colors[static_cast<std::size_t>(Next() * static_cast<float>(colors.size())) % colors.size()]);
        piece.GetTransform().SetLocalScale(glm::vec3(0.0f));
        pieces.push_back(&piece);
    }
}

void ConfettiBurst::Play() {
    // Restarting here makes a replay match the first burst, however many draws were made before.
    state = seed * 7919u + 1u;
    for (GameObject* piece : pieces) {
        Transform& t = piece->GetTransform();
        // Tweens left from an earlier burst would pull the piece away from its new start.
        Tweens::Kill(&t);
        const float angle = Next() * 6.2831853f;
        const float radius = burstRadiusMin + (burstRadiusMax - burstRadiusMin) * Next();
        const glm::vec3 out{std::cos(angle) * radius, std::sin(angle) * radius * burstAspect, 0.0f};
        const float spin = (Next() - 0.5f) * 2.0f * spinDegrees;
        // By default this gives 252 to 588 units.
        const float fall = fallDistance * (1.0f + fallSpread * (2.0f * Next() - 1.0f));
        t.SetLocalPosition(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
        const float turn = Next() * 360.0f;
        t.SetLocalRotation(glm::quat(glm::radians(glm::vec3(0.0f, 0.0f, turn))));
        if (auto* image = piece->GetComponent<Image>()) {
            Tweens::Kill(image);
            image->SetAlpha(1.0f);
            const float fade = std::min(fadeDuration, fallDuration);
            // The fade ends with the fall: by default it waits 1.5 s and ends at 2.1 s. Capping it
            // at fallDuration keeps it out of the burst phase.
            UITweens::Fade(*image, 0.0f, fade).SetDelay(burstDuration + fallDuration - fade);
        }
        Tweens::LocalMove(t, out, burstDuration).SetEase(Ease::OutExpo).OnComplete([&t, fall, this] {
            // The height is read when the burst ends, so the drop is measured from where the piece
            // got to.
            Tweens::LocalMoveY(t, t.LocalPosition().y - fall, fallDuration).SetEase(Ease::InOutSine).SetLink(*this);
        }).SetLink(*this);
        // One turn spans both phases. The end angle can pass a full circle, such as 300 + 540 =
        // 840, hence FastBeyond360.
        Tweens::LocalRotate(t, glm::vec3(0.0f, 0.0f, turn + spin), burstDuration + fallDuration, RotateMode::FastBeyond360)
            .SetEase(Ease::OutSine)
            .SetLink(*this);
    }
}

}  // namespace ec::game
