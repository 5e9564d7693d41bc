/*
 * Fills the component registry with the platform's visual, sound, camera and UI classes, and calls
 * RegisterPhysicsComponents for the physics ones. RegisterPlatformComponents runs one helper per
 * group on the same registry. Each helper adds a class and chains the operations that can be
 * called on it by name, given either as a member pointer or as a lambda that narrows the
 * arguments.
 */
#include "platform/data/platform_components.h"

#include "platform/anim/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/camera/camera.h"
#include "platform/camera/virtual_camera.h"
#include "platform/data/component_registry.h"
#include "platform/input/joystick.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/model.h"
#include "platform/visual/particle_system.h"
#include "platform/visual/renderer.h"
#include "platform/visual/shape.h"

namespace engine {

namespace {

void RegisterVisuals(ComponentRegistry& registry) {
    // A bare Add registers the class with no operation: a scene file can still name it as a
    // component, but there is nothing to call on it by name.
    registry.Add<Shape>();
    registry.Add<DirectionalLight>();
    registry.Add<Model>();
    registry.Add<MeshRenderer>();
    registry.Add<SkinnedMeshRenderer>();
    registry.Add<LineRenderer>().Operation("SetWidth", &LineRenderer::SetWidth);
    // The lambdas fix the operation's arguments to none, whatever Play, Stop and Clear declare. A
    // member pointer would carry the full parameter list, since default arguments are not part of
    // its type, and cannot choose between overloads without a cast.
    registry.Add<ParticleSystem>()
        .Operation("Play", [](ParticleSystem& p) { p.Play(); })
        .Operation("Stop", [](ParticleSystem& p) { p.Stop(); })
        .Operation("Clear", [](ParticleSystem& p) { p.Clear(); })
        .Operation("Emit", &ParticleSystem::Emit);
    // Play goes through a lambda so that the operation takes the state name and nothing else.
    registry.Add<Animator>()
        .Operation("SetTrigger", &Animator::SetTrigger)
        .Operation("ResetTrigger", &Animator::ResetTrigger)
        .Operation("Play", [](Animator& a, std::string_view state) { a.Play(state); });
    registry.Add<TweenAnimation>()
        .Operation("DOPlay", &TweenAnimation::DOPlay)
        .Operation("DORestart", &TweenAnimation::DORestart)
        .Operation("DOPause", &TweenAnimation::DOPause)
        .Operation("DOComplete", &TweenAnimation::DOComplete)
        .Operation("DOKill", &TweenAnimation::DOKill)
        .Operation("DOPlayById", &TweenAnimation::DOPlayById)
        .Operation("DORestartById", &TweenAnimation::DORestartById);
}

void RegisterSound(ComponentRegistry& registry) {
    // PlayOneShot is wrapped so that the clip name is its only argument; the other three keep the
    // parameter lists of their methods.
    registry.Add<AudioSource>()
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("PlayDelayed", &AudioSource::PlayDelayed)
        .Operation("PlayOneShot", [](AudioSource& s, const std::string& clip) { s.PlayOneShot(clip); });
    registry.Add<AudioListener>();
}

void RegisterCameras(ComponentRegistry& registry) {
    registry.Add<Camera>();
    registry.Add<VirtualCamera>();
    registry.Add<CameraBrain>();
}

void RegisterUi(ComponentRegistry& registry) {
    registry.Add<Canvas>();
    registry.Add<RectTransform>();
    registry.Add<Image>().Operation("SetNativeSize", &Image::SetNativeSize);
    registry.Add<InputBlocker>();
    registry.Add<Text>();
    registry.Add<RichTextLabel>();
    registry.Add<Button>();
    registry.Add<Toggle>()
        .Operation("SetIsOn", &Toggle::SetIsOn)
        .Operation("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
    registry.Add<Joystick>().Operation("Release", &Joystick::Release);
}

}  // namespace

void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterVisuals(registry);
    RegisterPhysicsComponents(registry);
    RegisterSound(registry);
    RegisterCameras(registry);
    RegisterUi(registry);
}

}  // namespace engine
