/*
 * Drives UiEventSystem with presses, moves and releases and checks which handler gets the result.
 * A press is followed by pointer id from down to up. Its events go to the nearest handler of that
 * kind, starting at the element hit and going up through its parents, and a release away from the
 * pressed button is no click. Events sent directly act at once, whereas Queue holds them until the
 * frame's input step.
 */
#include "UiFixture.h"

#include "engine/ui/PointerHandler.h"
#include "engine/ui/ScrollRect.h"

using namespace wh;

class Routing : public whtest::UiFixture {};

TEST_F(Routing, ButtonClickTintAndInteractable) {
    Button* b = UiFactory::CreateButton("okButton", canvas, "OK", {0, 0}, {300, 120});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    Graphic* g = b->TargetGraphic();
    UiEventSystem::PointerDown(0, {540, 960});
    EXPECT_EQ(g->Tint(), Button::PRESSED_TINT);
    UiEventSystem::PointerUp(0, {540, 960});
    EXPECT_EQ(g->Tint(), Button::NORMAL_TINT);
    EXPECT_EQ(clicks, 1) << "the label child does not catch input; the click reaches the button";

    UiEventSystem::PointerDown(0, {540, 960});
    UiEventSystem::PointerUp(0, {540, 700});  // released away from the button
    EXPECT_EQ(clicks, 1);

    b->SetInteractable(false);
    EXPECT_EQ(g->Tint(), Button::DISABLED_TINT);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, FadingGroupsBlockOrPassInput) {
    Button* b = UiFactory::CreateButton("b", canvas, {}, {0, 0}, {300, 120});
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    // Created after the button on the same canvas, so it lies on top of it.
    Image* cover = Box("cover", canvas, {}, {1080, 1920});
    auto* group = cover->GetObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0) << "an invisible layer that catches input blocks the button";
    group->SetBlocksRaycasts(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);

    auto* own = b->GetObject()->AddComponent<CanvasGroup>();
    own->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1) << "a non-interactable group disables the button under it";
}

TEST_F(Routing, DragStaysWithThePanelNotTheScrollViewBehind) {
    Object* view = UiFactory::CreateElement("view", canvas, {}, {600, 600});
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollRect>();
    Object* content = UiFactory::CreateElement("content", view, {}, {600, 1800});
    auto* crt = RectTransform::Of(content);
    // Anchored to the view's top edge with a height of 1800, the content starts at the top and can
    // scroll 1800 - 600 = 1200 px.
    crt->SetAnchors({0, 1}, {1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 1800});
    scroll->SetViewport(RectTransform::Of(view));
    scroll->SetContent(crt);

    Image* panel = Box("panel", content, {0, -100}, {200, 150});
    auto* handler = panel->GetObject()->AddComponent<PointerListener>();
    int begins = 0, drags = 0, ends = 0;
    handler->onBeginDrag = [&](const PointerEvent&) { ++begins; };
    handler->onDrag = [&](const PointerEvent&) { ++drags; };
    handler->onEndDrag = [&](const PointerEvent&) { ++ends; };
    Image* plain = Box("plain", content, {0, -400}, {200, 150});
    // Moves the anchors to the content's top edge, so the offsets put the centres 100 and 400 px
    // below it. Both then lie inside the 600 px view and can be hit.
    for (Image* i : {panel, plain})
        RectTransform::Of(i->GetObject())->SetAnchors({0.5f, 1}, {0.5f, 1});

    Vec2 panelAt = RectTransform::Of(panel->GetObject())->ScreenCenter();
    Drag(panelAt, panelAt + Vec2{0, -200});
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(drags, 5);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1) << "the scroll view did not move";

    Vec2 plainAt = RectTransform::Of(plain->GetObject())->ScreenCenter();
    // Nothing on `plain` handles a drag, so it goes up to the scroll view. 300 of 1200 px make
    // 0.25, and the position falls from 1 to 0.75; the distance below the drag threshold counts
    // too.
    Drag(plainAt, plainAt + Vec2{0, -300});
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 300.0f / 1200.0f, 1e-4);
    EXPECT_EQ(begins, 1);
}

TEST_F(Routing, SmallMovesStayClicksAndNearestHandlerWins) {
    Object* outer = Box("outer", canvas, {}, {500, 500})->GetObject();
    auto* outerL = outer->AddComponent<PointerListener>();
    int outerClicks = 0, innerClicks = 0, downs = 0;
    outerL->onClick = [&](const PointerEvent&) { ++outerClicks; };
    outerL->onDown = [&](const PointerEvent&) { ++downs; };
    Object* inner = Box("inner", outer, {}, {100, 100})->GetObject();
    // The inner listener sets only onClick, so the press passes it by and goes to the outer one,
    // while the click stops here. The two are looked up separately.
    inner->AddComponent<PointerListener>()->onClick = [&](const PointerEvent&) { ++innerClicks; };
    UiEventSystem::PointerDown(3, {540, 960});
    UiEventSystem::PointerMove(3, {545, 963});  // under the drag threshold
    UiEventSystem::PointerUp(3, {545, 963});
    EXPECT_EQ(innerClicks, 1);
    EXPECT_EQ(outerClicks, 0);
    EXPECT_EQ(downs, 1) << "presses go to the nearest press handler, the outer one";
}

TEST_F(Routing, QueuedEventsWaitForTheInputStep) {
    Button* b = UiFactory::CreateButton("b", canvas);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    UiEventSystem::Queue(UiEventSystem::Phase::Down, 0, {540, 960});
    UiEventSystem::Queue(UiEventSystem::Phase::Up, 0, {540, 960});
    EXPECT_EQ(clicks, 0);
    // One frame handles both queued events in their order, which is enough for a whole click.
    rt.Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, DestroyedHandlerMidPressIsSafe) {
    Button* b = UiFactory::CreateButton("b", canvas);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    UiEventSystem::PointerDown(0, {540, 960});
    Object::Destroy(b->GetObject());
    // The frame lets the destruction finish while pointer 0 is still down. `b` must not be used
    // after this; the release has to find no target and click nothing.
    rt.Frame();
    UiEventSystem::PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(Routing, ALostUpOrACancelNeverClicks) {
    Button* b = UiFactory::CreateButton("b", canvas);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    UiEventSystem::PointerDown(0, {540, 960});
    // A second down for the same pointer ends the first press without a click, so the one up gives
    // one click, not two.
    UiEventSystem::PointerDown(0, {540, 960});  // the first one's up was lost
    EXPECT_EQ(clicks, 0);
    UiEventSystem::PointerUp(0, {540, 960});
    EXPECT_EQ(clicks, 1);
    UiEventSystem::PointerDown(1, {540, 960});
    // Drops the press, so the up that follows has nothing to complete.
    UiEventSystem::CancelAll();
    UiEventSystem::PointerUp(1, {540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->TargetGraphic()->Tint(), Button::NORMAL_TINT) << "the press feedback ended";
    UiEventSystem::PointerDown(2, {NAN, 5});
    EXPECT_FALSE(UiEventSystem::IsDown(2)) << "non-finite positions are ignored";
}
