/*
 * Walks the engine's objects and turns their components into renderer calls, keeping the eye,
 * light, counts and pending labels as members that later steps read. Draw has to run first: it
 * resets that state, sets up the eye that Project and the billboards use, then sends active
 * objects through DrawObject and recorded batches through DrawInstanced. World labels are only
 * gathered during that walk; DrawLabels lays them out afterwards in window pixels with the same
 * eye, so other things can be drawn in between. Matrices act on column vectors, so in a product
 * the rightmost factor applies first.
 */
#include "app/desktop/scene_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <typeinfo>

#include "app/desktop/character_motion.h"
#include "app/desktop/movers.h"
#include "app/desktop/text_layout.h"
#include "app/desktop/ui_view.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/text.h"
#include "platform/visual/graphics.h"
#include "platform/visual/line_renderer.h"
#include "platform/visual/model.h"
#include "platform/visual/particle_system.h"
#include "platform/visual/renderer.h"
#include "platform/visual/shape.h"

namespace desktop {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr Color kNoCameraBackground{0.12f, 0.12f, 0.14f, 1};
constexpr float kShadowHeight = 0.01f;
constexpr float kShadowOpacity = 0.35f;
// Used for a mover that has no enabled shape of its own but has one among its children.
constexpr float kDefaultShadowRadius = 0.45f;
// World units per label unit: a label's font size of 10 is one world unit tall.
constexpr float kLabelUnit = 0.1f;
constexpr Color kLabelShadow{0, 0, 0, 0.55f};
constexpr float kLabelShadowDrop = 0.07f;  // of the font size

MeshKind MeshOf(engine::ShapeKind kind) {
    switch (kind) {
        case engine::ShapeKind::Box: return MeshKind::Box;
        case engine::ShapeKind::Cylinder: return MeshKind::Cylinder;
        case engine::ShapeKind::Sphere: return MeshKind::Sphere;
        case engine::ShapeKind::Capsule: return MeshKind::Capsule;
        case engine::ShapeKind::Cone: return MeshKind::Cone;
        case engine::ShapeKind::Plane: return MeshKind::Plane;
        case engine::ShapeKind::Torus: return MeshKind::Torus;
    }
    return MeshKind::Box;
}

// Recorded meshes are named by game data: grass by anything grass-like, the solids by their names.
MeshKind MeshForName(const std::string& name) {
    std::string n;
    for (unsigned char c : name) n += char(std::tolower(c));
    auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
    // The first match wins and a word may sit anywhere in the name, so the order counts:
    // "GrassPlane" is a tuft, not a plane.
    if (has("grass") || has("blade")) return MeshKind::GrassTuft;
    if (has("cylinder")) return MeshKind::Cylinder;
    if (has("sphere")) return MeshKind::Sphere;
    if (has("capsule")) return MeshKind::Capsule;
    if (has("cone")) return MeshKind::Cone;
    if (has("plane") || has("quad")) return MeshKind::Plane;
    if (has("torus") || has("ring")) return MeshKind::Torus;
    if (has("disc") || has("circle")) return MeshKind::Disc;
    return MeshKind::Box;
}

Mat4 ToMat4(const engine::Matrix4x4& m) {
    Mat4 r;
    std::copy(m.m, m.m + 16, r.m);
    return r;
}

Mat4 WorldMatrix(const engine::Transform& t) { return Mat4::TRS(t.position(), t.rotation(), t.lossyScale()); }

// A matrix from three axis columns and a translation.
Mat4 FromAxes(Vector3 x, Vector3 y, Vector3 z, Vector3 t) {
    // Only the top three rows are written; the bottom row keeps the values of a default Mat4.
    Mat4 r;
    const Vector3 columns[4] = {x, y, z, t};
    for (int c = 0; c < 4; ++c) r.at(0, c) = columns[c].x, r.at(1, c) = columns[c].y, r.at(2, c) = columns[c].z;
    return r;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A stable direction per particle seed: a point on the unit sphere, leaning upwards.
Vector3 ParticleDirection(uint32_t seed) {
    // The seed is scrambled with wrapping 32-bit arithmetic; the low 16 bits then choose the angle
    // around the vertical and the high 16 bits the height. A seed gives the same direction every
    // frame, so no direction has to be stored.
    uint32_t h = seed * 2654435761u + 0x9e3779b9u;
    h ^= h >> 15;
    float u = float(h & 0xffffu) / 65535.0f, v = float((h >> 16) & 0xffffu) / 65535.0f;
    // The max keeps rounding from putting a negative number under the root. The added 0.7 is
    // shorter than the unit vector, so the sum never has zero length: z = -1 gives (0, -0.3, 0),
    // which still points straight down once normalized.
    float theta = 2 * engine::Mathf::PI * u, z = 2 * v - 1, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return (Vector3{r * std::cos(theta), z, r * std::sin(theta)} + Vector3{0, 0.7f, 0}).normalized();
}

int32_t PropertyId(const char* name) { return engine::Shader::PropertyToID(name); }

// The Animator test is for the exact type, so a derived class does not match it. Disabled
// components count here, unlike in DrawObject.
bool IsMover(const engine::GameObject& object) {
    for (const auto& owned : object.components()) {
        // A reference, not *owned inside typeid: clang warns of the smart pointer's call there.
        const engine::Component& component = *owned;
        if (typeid(component) == typeid(engine::Animator) || IsBodyOrAgent(component)) return true;
    }
    return false;
}

// Carried items sit under their carrier (a stack's column, a customer's hands).
bool RidesAMover(const engine::GameObject& object) {
    for (const engine::Transform* t = object.transform()->parent(); t != nullptr; t = t->parent())
        if (IsMover(*t->gameObject())) return true;
    return false;
}

// The box a laid-out label covers, in its own units around its anchor.
PixelRect BlockBounds(const TextBlock& block, const std::function<float(const std::string&)>& measure) {
    // Starts inside out so that the first run sets all four sides. With no runs it would stay that
    // way, which is why DrawLabels skips empty blocks before calling this.
    PixelRect r{1e30f, 1e30f, -1e30f, -1e30f};
    for (const PlacedRun& run : block.runs) {
        r.x0 = std::min(r.x0, run.x), r.x1 = std::max(r.x1, run.x + measure(run.text));
        r.y0 = std::min(r.y0, run.y), r.y1 = std::max(r.y1, run.y + block.lineHeight);
    }
    return r;
}

}  // namespace

const engine::Camera* SceneView::Draw(int width, int height) {
    width_ = width;
    height_ = height;
    counts_ = {};
    // The entries are plain pointers into the scene, so the labels gathered below must stay alive
    // until DrawLabels has run.
    labels_.clear();
    haveLight_ = false;
    light_ = Light{};

    const engine::Camera* camera = engine::Camera::main();
    renderer_.BeginFrame(width, height, camera ? camera->backgroundColor : kNoCameraBackground);
    SetUpCamera(camera, width, height);
    // The light is still the default here, because the scene's own is found only during the walk
    // below; SetLight replaces it at the end.
    renderer_.SetCamera(eye_.view, eye_.projection, light_);
    if (camera == nullptr) return nullptr;

    engine::Engine::Get().ForEachObject([this](engine::GameObject* o) {
        if (o->membership() == engine::SceneMembership::Template || o->destroyPending() || !o->activeInHierarchy()) return;
        DrawObject(*o);
    });
    for (const engine::InstancedMesh& batch : engine::Graphics::InstancedMeshes()) DrawInstanced(batch);
    renderer_.SetLight(light_);
    return camera;
}

void SceneView::SetUpCamera(const engine::Camera* camera, int width, int height) {
    // A default eye has a null camera, which makes Project refuse every point.
    eye_ = Eye{};
    eye_.camera = camera;
    if (camera == nullptr) return;
    const engine::Transform* t = camera->transform();
    eye_.position = t->position();
    eye_.right = t->right();
    eye_.up = t->up();
    eye_.forward = t->forward();
    eye_.view = Mat4::View(eye_.position, t->rotation());
    float aspect = height > 0 ? float(width) / float(height) : 1;
    eye_.projection = camera->orthographic
                          ? Mat4::Orthographic(camera->orthographicSize, aspect, camera->nearClipPlane, camera->farClipPlane)
                          : Mat4::Perspective(camera->fieldOfView, aspect, camera->nearClipPlane, camera->farClipPlane);
}

// Turns a world point into window pixels with y running down. In a 1920 by 1080 window a
// normalized position of (0, 1) gives x = 960 and y = 0, the middle of the top edge. The depth is
// written even when the result is false, x and y only on success.
bool SceneView::Project(Vector3 world, float& x, float& y, float& depth) const {
    Mat4 viewProjection = eye_.projection * eye_.view;
    float clip[4];
    for (int r = 0; r < 4; ++r)
        clip[r] = viewProjection.at(r, 0) * world.x + viewProjection.at(r, 1) * world.y + viewProjection.at(r, 2) * world.z +
                  viewProjection.at(r, 3);
    depth = Vector3::Dot(world - eye_.position, eye_.forward);
    // Refuses points behind the eye or nearer than the near plane; the test on the fourth
    // component guards the divisions below.
    if (eye_.camera == nullptr || depth < eye_.camera->nearClipPlane || std::fabs(clip[3]) < 1e-9f) return false;
    x = (clip[0] / clip[3] + 1) * 0.5f * float(width_);
    y = (1 - clip[1] / clip[3]) * 0.5f * float(height_);
    return true;
}

Mat4 SceneView::PosedMatrix(const engine::GameObject& object) const {
    Mat4 world = WorldMatrix(*object.transform());
    const engine::Animator* animator = object.GetComponentInParent<engine::Animator>();
    if (animator == nullptr || !animator->isActiveAndEnabled()) return world;
    CharacterPose pose = PoseOf(*animator, engine::Time::time());
    if (!pose.any()) return world;
    // The nearest limb between this object and the character's root lifts with a carried load; an
    // item of a stack column sways with the steps.
    Mat4 limb, sway;
    const engine::Transform* root = animator->transform();
    // Climbs towards the root and stops at the first limb or stack item, so at most one of the two
    // matrices gets a pose. The root is not tested as a limb, but it can be the column, since that
    // is looked up as the parent.
    for (const engine::Transform* t = object.transform(); t != nullptr && t != root; t = t->parent()) {
        if (IsLimbName(t->gameObject()->name())) {
            limb = LimbPoseMatrix(pose, *t);
            break;
        }
        const engine::Transform* column = t->parent();
        if (column != nullptr && IsStackColumn(*column->gameObject())) {
            // The height is that of the item directly under the column, not of the object being
            // drawn, so parts nested in one item sway together.
            sway = StackSwayMatrix(pose, *column, t->localPosition().y);
            break;
        }
    }
    // The poses stand to the left of the world matrix, so they act on points already in world
    // space: first sway or limb, then the body's motion.
    return BodyPoseMatrix(pose, *root) * limb * sway * world;
}

void SceneView::DrawObject(const engine::GameObject& object) {
    objectShapes_.clear();
    const engine::Model* model = nullptr;
    bool mover = false;
    for (const auto& component : object.components()) {
        const engine::Component* c = component.get();
        if (!c->enabled()) continue;
        // Types are compared exactly, so a derived class does not match its base's branch.
        // Particles and lines are drawn at once, while shapes wait until it is known whether a
        // model replaces them.
        const std::type_info& type = typeid(*c);
        if (type == typeid(engine::Shape)) {
            objectShapes_.push_back(static_cast<const engine::Shape*>(c));
        } else if (type == typeid(engine::ParticleSystem)) {
            DrawParticles(*static_cast<const engine::ParticleSystem*>(c));
        } else if (type == typeid(engine::LineRenderer)) {
            DrawLine(*static_cast<const engine::LineRenderer*>(c));
        } else if (type == typeid(engine::RichTextLabel)) {
            const auto* label = static_cast<const engine::RichTextLabel*>(c);
            if (label->isWorldSpace())
                labels_.push_back({label, Vector3::Dot(object.transform()->position() - eye_.position, eye_.forward),
                                   IsFigure(engine::StripRichText(label->text))});
        } else if (type == typeid(engine::Model)) {
            model = static_cast<const engine::Model*>(c);
        } else if (type == typeid(engine::DirectionalLight) && !haveLight_) {
            // The first enabled light met wins; haveLight_ keeps later ones from replacing it.
            const auto* light = static_cast<const engine::DirectionalLight*>(c);
            light_ = Light{light->direction, light->color, light->ambient};
            haveLight_ = true;
        } else if (type == typeid(engine::Animator) || IsBodyOrAgent(*c)) {
            mover = true;
        }
    }
    // A model the renderer cannot find leaves this null, and the object falls back to its shapes.
    const RendererModel* drawn = model != nullptr ? renderer_.FindModel(model->model) : nullptr;
    if (drawn != nullptr) {
        DrawModel(*drawn, object);
    } else if (!objectShapes_.empty()) {
        Mat4 matrix = PosedMatrix(object);
        for (const engine::Shape* shape : objectShapes_) DrawShape(*shape, matrix);
    }
    if (mover && !RidesAMover(object)) DrawShadow(object, objectShapes_);
}

namespace {
// Blend shapes swell the body (a full belly, thick wool): the strongest weight counts.
Vector3 SwellOf(const engine::Component& look) {
    const auto* skinned = look.GetComponent<engine::SkinnedMeshRenderer>();
    if (skinned == nullptr) return Vector3::one();
    // Starting from 0 leaves negative weights without effect. Weights of 20 and 50 give 50 as the
    // strongest, so 1.15 sideways and 1.05 in height; 100 gives 1.3 and 1.1.
    float strongest = 0;
    for (const engine::BlendShape& b : skinned->blendShapes) strongest = std::max(strongest, b.weight);
    float swell = 1 + 0.3f * strongest / 100;
    return {swell, 1 + 0.1f * strongest / 100, swell};
}
}  // namespace

void SceneView::DrawModel(const RendererModel& model, const engine::GameObject& object) {
    // The first enabled shape lends the model its colour and swell although it is not drawn
    // itself; without one, coat parts are white and nothing swells.
    Color coat = objectShapes_.empty() ? Color::white() : objectShapes_.front()->DrawColor();
    Vector3 swell = objectShapes_.empty() ? Vector3::one() : SwellOf(*objectShapes_.front());
    // The swell stands rightmost, so it stretches the model along its own axes before the object's
    // transform and pose turn it.
    Mat4 matrix = PosedMatrix(object) * Mat4::TRS({}, Quaternion::identity(), swell);
    for (const RendererModel::Part& part : model.parts) renderer_.AddModelPart(part.slot, matrix, part.coat ? coat : part.color);
    counts_.shapes += int(model.parts.size());
}

void SceneView::DrawShape(const engine::Shape& shape, const Mat4& objectMatrix) {
    Vector3 swell = SwellOf(shape);
    // Only the size swells, not the offset, so the shape grows around its own place on the object.
    Vector3 size{shape.size.x * swell.x, shape.size.y * swell.y, shape.size.z * swell.z};
    Mat4 local = Mat4::TRS(shape.offset, Quaternion::Euler(shape.rotation), size);
    renderer_.AddShape(MeshOf(shape.kind), objectMatrix * local, shape.DrawColor());
    ++counts_.shapes;
}

void SceneView::DrawShadow(const engine::GameObject& object, const std::vector<const engine::Shape*>& shapes) {
    if (shapes.empty() && object.GetComponentInChildren<engine::Shape>() == nullptr) return;  // nothing to shade
    const engine::Transform* t = object.transform();
    Vector3 scale = t->lossyScale();
    float radius = kDefaultShadowRadius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    if (!shapes.empty()) {
        // The default gives way to the farthest reach of the shapes' bounds from the object's
        // origin, where the shadow is centred. Bounds from x = -0.5 to 1.5 at scale 2 reach 3; the
        // absolute values also cover mirrored scales.
        radius = 0;
        for (const engine::Shape* s : shapes) {
            engine::Bounds b = s->localBounds();
            radius = std::max({radius, std::fabs(b.max().x * scale.x), std::fabs(b.min().x * scale.x),
                               std::fabs(b.max().z * scale.z), std::fabs(b.min().z * scale.z)});
        }
    }
    // At y = 0 the opacity is 0.35, at 3 it is 0.175, and from 4.2 upwards it stays at 0.105.
    Vector3 p = t->position();
    // Higher up, the shadow pales: a thrown bundle's shadow stays under it on the ground.
    float opacity = kShadowOpacity * engine::Mathf::Clamp(1 - p.y / 6, 0.3f, 1.0f);
    float diameter = 2.2f * radius;
    renderer_.AddShadow(Mat4::TRS({p.x, kShadowHeight, p.z}, Quaternion::identity(), {diameter, 1, diameter}), opacity);
    ++counts_.shadows;
}

void SceneView::DrawParticles(const engine::ParticleSystem& system) {
    if (system.particles().empty()) return;
    const engine::Material* material = system.sharedMaterial();
    Color color = system.main.startColor;
    if (material != nullptr) color = Multiply(color, material->color());
    const PictureRegion* picture = material ? renderer_.FindPicture(material->mainTexture()) : nullptr;
    Vector3 origin = system.transform()->position();
    float scale = system.transform()->lossyScale().y;
    for (const engine::ParticleSystem::Particle& p : system.particles()) {
        // A lifetime of zero or less counts as fully aged, which avoids the division and leaves
        // the particle transparent.
        float life = p.lifetime > 0 ? engine::Mathf::Clamp01(p.age / p.lifetime) : 1;
        // The place is worked out afresh from seed and age, along a straight line at constant
        // speed. The origin is the system's present position, so particles already in the air move
        // along with it.
        Vector3 at = origin + ParticleDirection(p.seed) * (system.main.startSpeed * p.age * scale);
        float size = system.main.startSize * scale * (1 - 0.4f * life);
        Color c = color;
        // Full strength up to a life of 0.6, half at 0.8, nothing at 1.
        c.a *= 1 - engine::Mathf::Clamp01((life - 0.6f) / 0.4f);  // fades over the last part of its life
        if (picture != nullptr) {
            // A picture (an emoji) faces the screen at the particle's projected size.
            float x, y, depth, ux, uy, udepth;
            if (!Project(at, x, y, depth) || !Project(at + eye_.up * (size * 0.5f), ux, uy, udepth)) continue;
            // The second point lies half a size up the screen from the centre, so the pixel
            // distance between them is half the picture's side.
            float half = std::fabs(uy - y);
            renderer_.AddPicture(x - half, y - half, 2 * half, 2 * half, *picture, c, 0);
        } else {
            // A round billboard: the disc's plane spans the camera's right and up.
            renderer_.AddShape(MeshKind::Disc, FromAxes(eye_.right * size, eye_.forward * -0.01f, eye_.up * size, at), c,
                               ShapeStyle{false, 0.35f});
        }
        ++counts_.particles;
    }
}

void SceneView::DrawLine(const engine::LineRenderer& line) {
    std::vector<Vector3> points = line.WorldPositions();
    // Closing takes at least three points; with two, the closing piece would lie on top of the
    // first.
    if (line.loop && points.size() > 2) points.push_back(points.front());
    if (points.size() < 2) return;
    float total = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) total += Vector3::Distance(points[i], points[i + 1]);
    if (total <= 0) return;
    float along = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        Vector3 a = points[i], b = points[i + 1], d = b - a;
        float length = d.magnitude();
        if (length < 1e-5f) continue;
        // Width and colour are sampled at the middle of the piece: pieces of length 1 and 3 get t
        // = 0.125 and 0.625.
        float t = (along + length / 2) / total;
        along += length;
        float width = engine::Mathf::Lerp(line.startWidth, line.endWidth, t);
        Color color = Color::Lerp(line.startColor, line.endColor, t);
        Vector3 dir = d / length;
        Vector3 side = Vector3::Cross(Vector3::up(), dir);
        // A vertical piece is parallel to the up vector, so the cross product vanishes and cannot
        // be normalized; the camera's right axis stands in.
        if (side.sqrMagnitude() < 1e-8f) side = eye_.right;
        side = side.normalized();
        Vector3 up = Vector3::Cross(dir, side);
        // A flat ribbon, each piece a little longer so the corners close.
        Mat4 model = FromAxes(side * width, up * (width * 0.2f), dir * (length + width), (a + b) * 0.5f);
        renderer_.AddShape(MeshKind::Box, model, color, ShapeStyle{false, 0});
        ++counts_.lineSegments;
    }
}

namespace {
// An ordinary transform keeps a 1 in the bottom right corner, so an instance scaled to zero is not
// taken for an unused entry.
bool Unused(const engine::Matrix4x4& m) { return m.at(3, 3) == 0 && m.at(0, 0) == 0 && m.at(1, 1) == 0 && m.at(2, 2) == 0; }
}  // namespace

void SceneView::DrawInstanced(const engine::InstancedMesh& batch) {
    static const int32_t colorId = PropertyId("_Color"), trampleId = PropertyId("_Trample");
    const engine::Material* material = batch.material.get();
    // The batch's own value overrides the material's, and white is the last resort. The trample
    // vector below follows the same order, ending in zeros.
    Color color = batch.properties.HasProperty(colorId) ? batch.properties.GetColor(colorId)
                  : material != nullptr                 ? material->color()
                                                        : Color::white();
    MeshKind kind = MeshForName(batch.mesh);
    if (kind == MeshKind::GrassTuft) {
        engine::Vector4 trample = batch.properties.HasProperty(trampleId) ? batch.properties.GetVector(trampleId)
                                  : material != nullptr                   ? material->GetVector(trampleId)
                                                                          : engine::Vector4{};
        DrawGrass(batch, GrassLook{color, trample, engine::Time::time()});
        return;
    }
    for (const engine::Matrix4x4& m : batch.Transforms()) {
        // Unused entries of an instance array are zero matrices: nothing to draw.
        if (Unused(m)) continue;
        renderer_.AddShape(kind, ToMat4(m), color);
        ++counts_.instances;
    }
}

// The key decides whether instances are packed at all: while the renderer holds it, the batch's
// transforms and bending are not read again. A batch that is not kept gets a counter value with
// the top bit set, so kept ids must stay below 2^63 for the two ranges to remain apart.
void SceneView::DrawGrass(const engine::InstancedMesh& batch, const GrassLook& look) {
    static const int32_t bendingId = PropertyId("_CollisionBending");
    // A kept batch goes up to the GPU once; one handed over afresh goes up for this frame only.
    const uint64_t key = batch.kept ? batch.kept->id() : kOneFrameGrass | ++oneFrameGrass_;
    if (!renderer_.HasGrass(key)) {
        std::span<const engine::Matrix4x4> transforms = batch.Transforms();
        const std::vector<engine::Vector4>& bending = batch.InstanceVectors(bendingId);
        grassScratch_.clear();
        for (size_t i = 0; i < transforms.size(); ++i) {
            // Skipped entries close up in the scratch list, but bending is still read at the
            // source index, so each blade keeps its own vector.
            if (Unused(transforms[i])) continue;
            GrassInstance blade;
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 4; ++c) blade.rows[r * 4 + c] = transforms[i].at(r, c);
            const engine::Vector4 b = i < bending.size() ? bending[i] : engine::Vector4{0, 1, 0, 0};  // none: upright
            blade.bending[0] = b.x, blade.bending[1] = b.y, blade.bending[2] = b.z, blade.bending[3] = b.w;
            grassScratch_.push_back(blade);
        }
        renderer_.KeepGrass(key, grassScratch_);
    }
    counts_.instances += int(renderer_.AddGrass(key, look));
}

void SceneView::DrawLabels(const std::vector<PixelRect>& hud) {
    // Laid out figures first, then captions, each nearest first, so a price keeps its place and a
    // caption or a farther label steps out of its way; drawn in the reverse order.
    std::sort(labels_.begin(), labels_.end(), [](const Label& a, const Label& b) {
        return a.figure != b.figure ? a.figure : a.depth < b.depth;
    });
    const float minPixels = MinLabelPixels(height_);
    struct Laid {
        const engine::RichTextLabel* label;
        float unit;  // pixels per label unit
        float anchorX, anchorY;  // where its anchor would stand
        PixelRect box;
    };
    std::vector<Laid> laid;
    for (const Label& entry : labels_) {
        const engine::RichTextLabel& label = *entry.label;
        const engine::Transform* t = label.transform();
        Vector3 p = t->position();
        // Both the label's position and a point one unit above it must project, or the label is
        // left out. Font sizes of zero or less are left out too, which protects the division by
        // the font size below.
        float ox, oy, od, ux, uy, ud;
        // The label's unit, as tall as the object's scale makes it, measured up the screen.
        if (label.fontSize <= 0 || !Project(p, ox, oy, od) ||
            !Project(p + eye_.up * (kLabelUnit * std::fabs(t->lossyScale().y)), ux, uy, ud))
            continue;
        // The minimum applies to the font's pixel height: with 12 pixels and a font size of 10, a
        // unit is at least 1.2 pixels however far away the label is.
        float unit = std::max(std::hypot(ux - ox, uy - oy), minPixels / label.fontSize);
        auto measure = [&](const std::string& text) { return renderer_.TextWidth(text, label.fontSize); };
        TextBlock block = LayOutText(label.runs(), label.fontSize, {0, 0}, label.alignment, 0, measure);
        if (block.runs.empty()) continue;
        PixelRect local = BlockBounds(block, measure);
        laid.push_back({&label, unit, ox, oy, {ox + local.x0 * unit, oy + local.y0 * unit, ox + local.x1 * unit, oy + local.y1 * unit}});
    }
    std::vector<PixelRect> boxes;
    for (const Laid& l : laid) boxes.push_back(l.box);
    // Spots are matched to labels by index, so the boxes must keep the order of laid.
    std::vector<LabelSpot> spots = PlaceLabels(boxes, {0, 0, float(width_), float(height_)}, hud);
    for (size_t i = laid.size(); i-- > 0;) {
        if (!spots[i].shown) continue;
        const Laid& l = laid[i];
        // Upright and facing the screen whichever way the label's object turns.
        RectFrame frame;
        // The anchor moves by as much as placement moved the box: a box set 15 pixels lower draws
        // its text 15 pixels lower, at the same size.
        frame.frame = Frame2D{l.anchorX + spots[i].box.x0 - l.box.x0, l.anchorY + spots[i].box.y0 - l.box.y0, l.unit, 0, 0, l.unit};
        frame.size = {0, 0};  // the label's anchor sits on its position
        // A soft drop shadow keeps white text readable over pale ground and bright shapes.
        RectFrame shadow = frame;
        // A font 30 pixels tall drops its shadow by 2.1 pixels; at 20 pixels the product is 1.4,
        // so the minimum of 1.5 applies.
        float drop = std::max(1.5f, l.label->fontSize * l.unit * kLabelShadowDrop);
        shadow.frame.ox += drop, shadow.frame.oy += drop;
        Color fade{1, 1, 1, spots[i].alpha};
        // The tint multiplies each run's colour, so black turns coloured runs black as well. The
        // shadow goes first to lie beneath the text, and fades with it.
        DrawLabel(renderer_, *l.label, shadow, Color{kLabelShadow.r, kLabelShadow.g, kLabelShadow.b, kLabelShadow.a * fade.a}, false);
        DrawLabel(renderer_, *l.label, frame, fade, false);
        ++counts_.labels;
    }
}

}  // namespace desktop
