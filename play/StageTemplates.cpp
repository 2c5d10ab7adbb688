/*
 * Turns loaded hook and star templates into factories that the runtime calls to create objects.
 * Meshes and materials are made once at registration and shared by the copies, while each copy
 * gets its own objects, colliders and components. Content errors are logged and make the result
 * false, but the templates that did load are registered all the same.
 */
#include "play/StageTemplates.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "play/HookObject.h"
#include "play/MeshBuild.h"
#include "play/ShapeTemplate.h"
#include "play/StarObject.h"

#include <memory>

namespace wordhook {
namespace {

constexpr wh::Color HOOK_COLOR{0.55f, 0.55f, 0.6f, 1};  // before a skin colours it
constexpr wh::Color STAR_COLOR{1.0f, 0.78f, 0.2f, 1};
constexpr wh::Color STAR_LIT_COLOR{1.0f, 0.95f, 0.55f, 1};
// The star spins in front of the letters (slabs 0.3 deep about z 0; the camera is on negative
// z): a letter over it must not hide the star lighting up, and its points, swinging through z
// as it spins, never cut into a letter.
constexpr float STAR_FRONT_Z = -0.7f;

// What a factory needs after registration: the template's data and its finished meshes, in the
// order of `tpl.meshes`.
struct Built {
    ShapeTemplate tpl;
    std::vector<std::shared_ptr<wh::Mesh>> meshes;
};

std::shared_ptr<Built> Prepare(ShapeTemplate tpl) {
    auto b = std::make_shared<Built>();
    for (auto& spec : tpl.meshes)
        b->meshes.push_back(BuildMesh(
            wh::ShapeMesh(spec), {wh::MeshData::Face, wh::MeshData::Sides, wh::MeshData::Back}));
    // Moved only after the loop, which still reads the mesh shapes from `tpl`.
    b->tpl = std::move(tpl);
    return b;
}

wh::Object* BuildHook(const Built& b, wh::Object* parent,
                      const std::shared_ptr<wh::Material>& material) {
    wh::Object* root = wh::Object::Create(b.tpl.id, parent);
    root->SetLocalPosition({b.tpl.position, 0});
    wh::AddShapeColliders(root, b.tpl.colliders);
    for (size_t i = 0; i < b.meshes.size(); ++i)
        wh::Object::Create(wh::ListName("Mesh", i), root)
            ->AddComponent<wh::MeshRenderer>(b.meshes[i], material);
    auto* hook = root->AddComponent<HookObject>();
    hook->tutorialPos = HookObject::TutorialPosFromName(b.tpl.tutorialPos);
    hook->tutorialTarget = b.tpl.tutorialTarget;
    // Kept last: the colliders, mesh children and tutorial fields are all in place by then.
    hook->SetComponents();
    return root;
}

wh::Object* BuildStar(const Built& b, wh::Object* parent,
                      const std::shared_ptr<wh::Material>& normal,
                      const std::shared_ptr<wh::Material>& lit) {
    wh::Object* root = wh::Object::Create(b.tpl.id, parent);
    root->SetLocalPosition({b.tpl.position, 0});
    auto colliders = wh::AddShapeColliders(root, b.tpl.colliders);
    wh::Object* spin = wh::Object::Create("Spin", root);
    // Only this child is brought forward and turned. The colliders sit on the root, so the area
    // that detects letters neither moves nor spins with the mesh.
    spin->SetLocalPosition({0, 0, STAR_FRONT_Z});
    wh::MeshRenderer* renderer = nullptr;
    for (auto& mesh : b.meshes) renderer = spin->AddComponent<wh::MeshRenderer>(mesh, normal);
    auto* star = root->AddComponent<StarObject>();
    if (!colliders.empty()) star->starCollider = colliders.front()->HandleAs<wh::Collider2D>();
    star->starTransform = spin->GetHandle();
    star->rotateSpeed = b.tpl.rotateSpeed;
    // Set only when a mesh exists; StarObject tests the handle before each use.
    if (renderer) star->meshRenderer = renderer->HandleAs<wh::MeshRenderer>();
    star->defaultMaterial = normal;
    star->emissionMaterial = lit;
    return root;
}

}  // namespace

bool RegisterStageTemplates(wh::Runtime& rt, const std::string& contentDir) {
    // The templates the content check read; their errors, if a test skipped the check, go to
    // the log.
    wh::ContentErrors errors;
    // Both loads add to the same list, so the result covers hooks and stars together.
    auto hooks = CachedShapeTemplates(contentDir, ShapeTemplate::Kind::Hook, &errors);
    auto stars = CachedShapeTemplates(contentDir, ShapeTemplate::Kind::Star, &errors);
    for (auto& e : errors.List()) wh::Log::Error("{}", e.Text());
    // One material serves all hooks, and one pair serves all stars. A colour set on a shared
    // material therefore shows on every object that uses it.
    auto hookMaterial = wh::Material::Create(wh::ShaderKind::Lit);
    hookMaterial->SetMainColor(HOOK_COLOR);
    auto starMaterial = wh::Material::Create(wh::ShaderKind::Lit);
    starMaterial->SetMainColor(STAR_COLOR);
    auto starLit = wh::Material::Create(wh::ShaderKind::Unlit);  // glows: ignores the light
    starLit->SetMainColor(STAR_LIT_COLOR);
    for (const ShapeTemplate& t : *hooks) {
        auto b = Prepare(t);
        // The factory captures `b` by value, so the template and its meshes live as long as the
        // factory does, not just for this pass of the loop.
        rt.RegisterTemplate(b->tpl.id, [b, hookMaterial](wh::Object* parent) {
            return BuildHook(*b, parent, hookMaterial);
        });
    }
    for (const ShapeTemplate& t : *stars) {
        auto b = Prepare(t);
        rt.RegisterTemplate(b->tpl.id, [b, starMaterial, starLit](wh::Object* parent) {
            return BuildStar(*b, parent, starMaterial, starLit);
        });
    }
    return errors.Empty();
}

}  // namespace wordhook
