#include "play/PlayTutorial.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"
#include "play/TutorialLine.h"
#include "skins/SkinData.h"
#include "skins/SpriteColorGroup.h"

#include <algorithm>
#include <cmath>

namespace wordhook {
namespace {

using Pos = HookObject::TutorialPos;

// An arrow points left at its target from this far right of it (world units).
constexpr float ARROW_GAP = 1.1f;
constexpr float LINE_WIDTH = 0.14f;
constexpr float FINGER_SCALE = 0.6f;
constexpr float END_MARK_SCALE = 0.45f;
// A letter led up the line is this wide either side of it (world units)...
constexpr float LETTER_HALF_WIDTH = 0.5f;
// ...and goes up this far beside a structure in its way, clear of its end.
constexpr float BESIDE_GAP = 0.8f;

wh::Vec3 ToVec3(wh::Vec2 v) {
    return {v.x, v.y, 0};
}

wh::SpriteRenderer* Sprite(wh::Object* o, const char* path, int order) {
    auto* s = o->AddComponent<wh::SpriteRenderer>();
    std::string error;
    if (auto sprite = wh::Assets::LoadSprite(path, error))
        s->SetSprite(*sprite);
    else
        wh::Log::Error("tutorial sprite: {}", error);
    s->SetLayer(PlayTutorial::LAYER);
    s->SetSortingOrder(order);
    return s;
}

// One arrow object per name, at its target; `extra` more targets show more arrows in it.
wh::Object* Arrow(wh::Object* parent, Pos pos, std::vector<wh::Vec2> extra = {}) {
    wh::Object* arrow = wh::Object::Create(HookObject::TutorialPosName(pos), parent);
    arrow->SetLocalPosition(ToVec3(PlayTutorial::TargetOffset(pos)));
    extra.insert(extra.begin(), wh::Vec2{0, 0});
    for (wh::Vec2 at : extra) {
        wh::Object* s = wh::Object::Create("arrowSprite", arrow);
        s->SetLocalPosition({at.x + ARROW_GAP, at.y, 0});
        Sprite(s, "art/icons/arrow_left.svg", 2);
    }
    return arrow;
}

// True when a letter led straight up (or down) from `start` to the target's height would run
// into one of the hook's colliders.
bool InTheWay(const HookObject& hook, wh::Vec3 start, float targetY) {
    float lo = std::min(start.y, targetY), hi = std::max(start.y, targetY);
    for (auto& c : hook.colliders) {
        if (!c) continue;
        wh::Bounds2D b = c->WorldBounds();
        if (b.Valid() && start.x > b.min.x - LETTER_HALF_WIDTH &&
            start.x < b.max.x + LETTER_HALF_WIDTH && hi > b.min.y && lo < b.max.y)
            return true;
    }
    return false;
}

// Where the line goes up: from the panel, unless the structure is in the way; then from the
// same height just beside the whole structure on the panel's side, so the line leads there
// first, goes up beside it and arcs over it as a player must.
wh::Vec3 WayUp(const HookObject& hook, wh::Vec3 panel, wh::Vec3 target) {
    if (!InTheWay(hook, panel, target.y)) return panel;
    wh::Bounds2D all = hook.WorldBounds();
    bool left = panel.x < (all.min.x + all.max.x) / 2;
    panel.x = left ? all.min.x - BESIDE_GAP : all.max.x + BESIDE_GAP;
    return panel;
}

TutorialLine* Line(wh::Object* parent) {
    wh::Object* o = wh::Object::Create("tutorialLine", parent);
    auto* line = o->AddComponent<wh::LineRenderer>();
    line->SetWidth(LINE_WIDTH);
    line->SetLayer(PlayTutorial::LAYER);
    std::string error;
    if (auto tex = wh::Assets::LoadTexture("art/line.svg", error))
        line->GetMaterial().SetTexture("_MainTex", tex);
    auto* tl = o->AddComponent<TutorialLine>();
    tl->lineRenderer = line->HandleAs<wh::LineRenderer>();

    wh::Object* finger = wh::Object::Create("fingerObject", o);
    wh::Object* fingerSprite = wh::Object::Create("fingerSprite", finger);
    // The fingertip (not the picture's centre) runs along the line.
    fingerSprite->SetLocalPosition({0.06f * FINGER_SCALE, -0.68f * FINGER_SCALE, 0});
    fingerSprite->SetLocalScale({FINGER_SCALE, FINGER_SCALE, 1});
    Sprite(fingerSprite, "art/icons/finger.svg", 3);
    tl->fingerObject = finger->GetHandle();

    wh::Object* end = wh::Object::Create("endPointObject", o);
    end->SetLocalScale({END_MARK_SCALE, END_MARK_SCALE, 1});
    Sprite(end, "art/ui/circle.svg", 1);
    tl->endPointObject = end->GetHandle();
    return tl;
}

}  // namespace

wh::Vec2 PlayTutorial::TargetOffset(Pos pos) {
    switch (pos) {
        case Pos::Below:
            return {0, 2.3f};
        case Pos::Below2:
            return {-1.7f, 2.3f};
        case Pos::Under:
            return {0, 2.0f};
        case Pos::Left:
            return {-1.9f, 3.0f};
        case Pos::Right:
            return {1.95f, 2.6f};
        case Pos::Default:
        case Pos::None:
            break;
    }
    return {0, 2.4f};
}

void PlayTutorial::Setup(bool shown, const SkinData& skinData, const HookObject* firstHook) {
    if (tutorialCamera) tutorialCamera->GetObject()->SetActive(shown);
    if (tutorialSprites) tutorialSprites->GetObject()->SetActive(shown);
    if (!shown || !tutorialSprites) return;
    if (!firstHook) {
        wh::Log::Warning("the stage has no hook for the tutorial to point at; no tutorial");
        SwitchOff();
        return;
    }
    SpriteColorGroup* group = tutorialSprites.Get();
    SetColor({skinData.countTextColor.r, skinData.countTextColor.g, skinData.countTextColor.b, 0});
    fade_.Kill();
    fade_ = wh::Tween::Float([group] { return group->Color().a; },
                             [this, group](float a) {
                                 wh::Color c = group->Color();
                                 c.a = a;
                                 SetColor(c);
                             },
                             1, FADE_SECONDS)
                .SetTarget(group);
    if (firstHook->Tutorial() == Pos::None) {
        ShowArrow(Pos::None, {});
        SwitchOff();
        return;
    }
    // The structure's own drop point, where it has one, over the table's.
    wh::Vec2 offset = firstHook->tutorialTarget.value_or(TargetOffset(firstHook->Tutorial()));
    ShowArrow(firstHook->Tutorial(), offset);
    wh::Vec3 origin = firstHook->GetObject()->WorldPosition();
    group->GetObject()->SetWorldPosition(origin);
    ShowGuide(origin + ToVec3(offset), *firstHook);
}

void PlayTutorial::ShowArrow(Pos pos, wh::Vec2 offset) {
    std::string name = HookObject::TutorialPosName(pos);
    for (auto& arrow : tutorialArrows) {
        if (!arrow) continue;
        arrow->SetActive(arrow->Name() == name);
        if (arrow->Name() == name) arrow->SetLocalPosition(ToVec3(offset));
    }
}

void PlayTutorial::SwitchOff() {
    if (tutorialCamera) tutorialCamera->GetObject()->SetActive(false);
    if (tutorialSprites) tutorialSprites->GetObject()->SetActive(false);
}

void PlayTutorial::Hide() {
    if (tutorialSprites) tutorialSprites->GetObject()->SetActive(false);
}

void PlayTutorial::ShowGuide(wh::Vec3 target, const HookObject& hook) {
    if (!tutorialLine || !targetCamera || !panelManager) return;
    std::vector<PanelObject*> panels = panelManager->VisiblePanels();
    if (panels.empty()) return;
    // The camera sees what the play camera sees, so a point of the field lines up with the
    // panel under it on screen.
    wh::Camera* cam = tutorialCamera.Get();
    if (cam && cam != targetCamera.Get()) {
        wh::Object* from = targetCamera->GetObject();
        cam->GetObject()->SetWorldPosition(from->WorldPosition());
        cam->GetObject()->SetWorldRotation(from->WorldRotation());
        cam->SetFieldOfView(targetCamera->FieldOfView());
        cam->SetOrthographic(targetCamera->Orthographic());
        cam->SetOrthographicSize(targetCamera->OrthographicSize());
        cam->SetClipPlanes(targetCamera->NearClip(), targetCamera->FarClip());
    }
    wh::UiSystem::ForceLayout(panelManager->GetObject());
    // From the top edge of the first panel, so the line leaves its letter readable.
    wh::Rect panel = wh::RectTransform::Of(panels.front()->GetObject())->ScreenRect();
    wh::Vec2 screen{panel.x + panel.w / 2, panel.y};
    wh::Vec3 start = targetCamera->ScreenToWorldPoint(screen, target.z);
    tutorialLine->Show(start, WayUp(hook, start, target), target);
}

void PlayTutorial::SetColor(wh::Color c) {
    tutorialSprites->SetColor(c);
    // The line is no sprite display: it takes the group's colour here.
    if (tutorialLine && tutorialLine->lineRenderer) tutorialLine->lineRenderer->SetColor(c);
}

void PlayTutorial::OnDestroy() {
    fade_.Kill();
}

PlayTutorial* BuildPlayTutorial(wh::Camera& playCamera, PanelManager* tray) {
    wh::Object* root = wh::Object::Create("playTutorial");
    auto* tutorial = root->AddComponent<PlayTutorial>();
    playCamera.SetCullingMask(playCamera.CullingMask() & ~(1u << PlayTutorial::LAYER));

    wh::Object* camObj = wh::Object::Create("tutorialCamera", root);
    auto* cam = camObj->AddComponent<wh::Camera>();
    cam->SetClearFlags(wh::CameraClear::DepthOnly);
    cam->SetDepth(PlayTutorial::CAMERA_DEPTH);
    cam->SetCullingMask(1u << PlayTutorial::LAYER);

    wh::Object* sprites = wh::Object::Create("tutorialSprites", root);
    for (Pos p : {Pos::Default, Pos::Below, Pos::Under, Pos::Left, Pos::Right})
        tutorial->tutorialArrows.push_back(Arrow(sprites, p)->GetHandle());
    // Two pegs: a letter may go under either.
    tutorial->tutorialArrows.push_back(Arrow(sprites, Pos::Below2, {{3.4f, 0}})->GetHandle());
    tutorial->tutorialLine = Line(sprites)->HandleAs<TutorialLine>();
    // Added last: it collects the sprite displays built above.
    tutorial->tutorialSprites =
        sprites->AddComponent<SpriteColorGroup>()->HandleAs<SpriteColorGroup>();

    tutorial->tutorialCamera = cam->HandleAs<wh::Camera>();
    tutorial->targetCamera = playCamera.HandleAs<wh::Camera>();
    if (tray) tutorial->panelManager = tray->HandleAs<PanelManager>();
    camObj->SetActive(false);
    sprites->SetActive(false);
    return tutorial;
}

}  // namespace wordhook
