#pragma once
// A world of boxes, spheres and capsules built in code, stepped one physics step at a time, with a
// component that writes every trigger call it receives into one shared log.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "support/engine_fixture.h"

namespace physics_test {

using namespace engine;

// "Receiver enter Other" lines, in call order, from every TriggerLog.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> lines;
    return lines;
}

class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider* other) override { Log().push_back(name() + " enter " + other->name()); }
    void OnTriggerStay(Collider* other) override { Log().push_back(name() + " stay " + other->name()); }
    void OnTriggerExit(Collider* other) override { Log().push_back(name() + " exit " + other->name()); }
};

// Sets its body's velocity every physics step, the way the farmer's joystick drives him.
class VelocityDriver : public Component {
public:
    Vector3 velocity;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<Rigidbody>()) rb->SetVelocity(velocity);
    }
};

inline GameObject* Object(const std::string& name, Vector3 position, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(position);
    return o;
}
inline BoxCollider* AddBox(GameObject* o, Vector3 size, bool trigger = false) {
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return c;
}
inline SphereCollider* AddSphere(GameObject* o, float radius, bool trigger = false) {
    auto* c = o->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return c;
}
inline CapsuleCollider* AddCapsule(GameObject* o, float radius, float height, bool trigger = false) {
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(height);
    c->SetIsTrigger(trigger);
    return c;
}
inline Rigidbody* AddBody(GameObject* o, bool kinematic, bool gravity = false) {
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
}
// A trigger volume that logs, and a kinematic body with a logging sphere.
inline GameObject* Zone(const std::string& name, Vector3 position, Vector3 size = {2, 2, 2}) {
    GameObject* o = Object(name, position);
    AddBox(o, size, true);
    o->AddComponent<TriggerLog>();
    return o;
}
inline GameObject* Walker(const std::string& name, Vector3 position, float radius = 0.5f) {
    GameObject* o = Object(name, position);
    AddSphere(o, radius);
    AddBody(o, true);
    o->AddComponent<TriggerLog>();
    return o;
}

class PhysicsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Log().clear();
    }

    // One physics step per call.
    static void Steps(int n = 1) {
        for (int i = 0; i < n; ++i) Engine::Get().Step(Time::kFixedDeltaTime);
    }
    static std::vector<std::string> TakeLog() {
        std::vector<std::string> lines;
        lines.swap(Log());
        return lines;
    }
};

}  // namespace physics_test
