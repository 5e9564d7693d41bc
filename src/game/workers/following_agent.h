#pragma once
// A stand-alone tester for navigation agents: a tap on the ground sends the agent there and moves
// the marker to the spot; the line shows the path the agent walks, one point per corner.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/visual/line_renderer.h"

class FollowingAgent : public engine::Component {
public:
    engine::Ref<engine::NavMeshAgent> myAgent;
    engine::Ref<engine::GameObject> clickMarker;
    engine::Ref<engine::LineRenderer> myLineRenderer;

    void Start() override;
    void Update() override;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("myAgent", &FollowingAgent::myAgent);
        v.Field("clickMarker", &FollowingAgent::clickMarker);
        v.Field("myLineRenderer", &FollowingAgent::myLineRenderer);
    }

private:
    // Where the pointer's ray meets a collider, or else the ground plane.
    static bool PointedGround(engine::Vector3* point);
};
