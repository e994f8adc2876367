// The collision world of a run (Bullet, collision only): colliders, triggers,
// kinematic bodies and ray casts. Simulate() is one physics step: it applies the
// physics moves asked for since the last step, finds trigger contacts and
// delivers enter/stay/exit to the components of both objects.
#pragma once

namespace ec {

class Physics {
public:
    static void Simulate(float dt);
};

}  // namespace ec
