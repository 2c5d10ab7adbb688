// The UI's 2D list is kept from frame to frame for the canvases that did not change: after
// every kind of change, the list the renderer gets must be the very list drawing the whole UI
// again gives (vertices bit for bit, indices, batches, layers), and the change must show in it.
#include "tests/engine/render/RenderFixture.h"

#include "engine/assets/ArtCache.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>

namespace wh {
namespace {

// A band that builds its mesh from `height` when asked, as the game's gradients do from
// fields they keep: a change of the field shows only through RefreshMesh.
struct Band : MeshGraphic {
    float height = 40;
    // The height the present mesh was made for. It starts at a value `height` does not take here,
    // so the first call builds.
    float built = -1;
    // Counts calls of `RefreshMesh`, including those that find nothing to do. The test of
    // unchanged canvases tells asking from drawing by it.
    int refreshes = 0;
    void RefreshMesh() override {
        ++refreshes;
        // Leaves the mesh alone while the height is the same, so a mesh set from outside also
        // stays until `height` changes.
        if (height == built) return;
        built = height;
        SetMesh({{{-50, 0}, Color::White()},
                 {{50, 0}, Color::White()},
                 {{50, height}, {1, 0, 0, 1}},
                 {{-50, height}, {1, 0, 0, 1}}},
                {0, 1, 2, 0, 2, 3});
    }
};

// The scene canvas (sort order 0): a panel with a gradient, a fading group and a grid of
// icons and labels, a button, a band and a clipped list; a second canvas of the same sort
// order (the two share a layer) with a label; an overlay (1000) dimming the screen with a hole
// over the scene's button.
struct Screen {
    // The constructor fills these in, and the cases reach through them to change one thing.
    // `Screen` deletes none of them, and after a case destroys an object its pointer here must not
    // be used.
    Object* scene = nullptr;
    Object* sameOrder = nullptr;
    Object* overlay = nullptr;
    Image* panel = nullptr;
    GridLayout* grid = nullptr;
    Image* icon = nullptr;
    Text* label = nullptr;
    Button* button = nullptr;
    Band* band = nullptr;
    Object* viewport = nullptr;
    Text* other = nullptr;
    Image* dim = nullptr;
    CutOut* hole = nullptr;

    Screen() {
        scene = UiFactory::CreateCanvas("Scene");
        panel = UiFactory::CreateImage({.name = "panel",
                                        .parent = scene,
                                        .position = {0, 400},
                                        .sizeDelta = {700, 500},
                                        .sprite = "art/ui/frame.svg",
                                        .sliced = true});
        panel->GetObject()->AddComponent<Gradient>()->SetColors(Color::White(), {0.5f, 0.6f, 1, 1});
        panel->GetObject()->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
        grid = panel->GetObject()->AddComponent<GridLayout>();
        // The panel gets three children, the icon, the label and the coin, so three columns hold
        // them in one row. Cases that add a child or take a column away force a second row.
        grid->SetColumns(3);
        grid->SetCellSize({200, 150});
        icon = UiFactory::CreateImage("icon", panel->GetObject(), "art/icons/star.svg");
        label = UiFactory::CreateText("label", panel->GetObject(), "Stage 1", 36);
        UiFactory::CreateImage("coin", panel->GetObject(), "art/icons/coin.svg");
        button = UiFactory::CreateButton({.name = "play",
                                          .parent = scene,
                                          .position = {0, -100},
                                          .sprite = "art/ui/button.svg",
                                          .sliced = true,
                                          .label = "Play"});
        Object* b = UiFactory::CreateElement("band", scene, {300, -300}, {100, 100});
        band = b->AddComponent<Band>();
        viewport = UiFactory::Create(
            {.name = "viewport", .parent = scene, .position = {0, -600}, .sizeDelta = {600, 200}});
        viewport->AddComponent<RectMask>();
        // The rows sit at -150, 0 and 150 and are 120 high, so together they span 420 units
        // against a viewport 200 high. Part of them must be clipped, which gives the clip cases
        // something to show.
        for (int i = 0; i < 3; ++i)
            UiFactory::CreateImage("row", viewport, {}, {0.2f, 0.8f, 0.3f, 1},
                                   {0, float(i) * 150 - 150}, {500, 120});
        // Made after the scene canvas and with no sort order given, so that two canvases end up in
        // one layer.
        sameOrder = UiFactory::CreateCanvas("SameOrder");
        other = UiFactory::CreateText("other", sameOrder, "Coins", 40, {-300, 800});
        overlay = UiFactory::CreateCanvas("Overlay", 1000);
        dim = UiFactory::CreateImage({.name = "dim",
                                      .parent = overlay,
                                      .anchors = UiAnchors::Stretch(),
                                      .sizeDelta = {0, 0},
                                      .color = {0, 0, 0, 0.5f},
                                      .raycastTarget = false});
        // The hole belongs to the button, in the scene canvas, but shows in the dimming image of
        // the overlay canvas. A change to the button must therefore reach the kept list of a
        // canvas in which nothing itself changed.
        hole = button->GetObject()->AddComponent<CutOut>();
        hole->SetOverlay(dim);
    }
};

// The first difference between two lists, empty when they are the same.
std::string Difference(const DrawList2D& a, const DrawList2D& b) {
    // Sizes are compared before contents, so that the message names the coarsest difference and
    // the loops below can index both lists with one counter. Vertices are compared as raw bytes:
    // 0.0 and -0.0 count as different, where `==` would call them equal. The empty case is kept
    // away from `memcmp`, since the data pointer of an empty vector may be null.
    std::ostringstream why;
    if (a.Vertices().size() != b.Vertices().size())
        why << "vertices " << a.Vertices().size() << " and " << b.Vertices().size();
    else if (!a.Vertices().empty() && std::memcmp(a.Vertices().data(), b.Vertices().data(),
                                                  a.Vertices().size() * sizeof(Vertex2D)) != 0)
        why << "the vertices differ";
    else if (a.Indices() != b.Indices())
        why << "the indices differ";
    else if (a.Batches().size() != b.Batches().size())
        why << "batches " << a.Batches().size() << " and " << b.Batches().size();
    else if (a.Layers().size() != b.Layers().size())
        why << "layers " << a.Layers().size() << " and " << b.Layers().size();
    else if (a.ItemCount() != b.ItemCount())
        why << "items " << a.ItemCount() << " and " << b.ItemCount();
    // Runs only while no difference has been found, and by then both lists have the same number of
    // batches.
    for (size_t i = 0; why.str().empty() && i < a.Batches().size(); ++i) {
        const Batch2D &x = a.Batches()[i], &y = b.Batches()[i];
        bool same = x.firstIndex == y.firstIndex && x.indexCount == y.indexCount &&
                    x.textureCount == y.textureCount && x.mask == y.mask &&
                    x.clearMask == y.clearMask;
        // Only the first `textureCount` slots are compared; what lies in the slots after them does
        // not count as a difference.
        for (int t = 0; same && t < x.textureCount; ++t) same = x.textures[t] == y.textures[t];
        if (!same) why << "batch " << i << " differs";
    }
    for (size_t i = 0; why.str().empty() && i < a.Layers().size(); ++i) {
        const Layer2D &x = a.Layers()[i], &y = b.Layers()[i];
        // The sort order alone would not do: the same layers could still cover different runs of
        // batches.
        if (x.order != y.order || x.firstBatch != y.firstBatch || x.batchCount != y.batchCount)
            why << "layer " << i << " differs";
    }
    return why.str();
}

// One change to the screen. `before` prepares a state the change needs, such as hiding an icon
// that is then shown again; left empty, it tests false and is skipped.
struct CacheCase {
    const char* name;
    std::function<void(Screen&)> change;
    std::function<void(Screen&)> before = {};  // a frame ahead of the change, when set
};

// GoogleTest finds this by the argument's type, so it has to stay in the same namespace as
// `CacheCase`. It prints the case's name in place of the raw bytes of the struct.
void PrintTo(const CacheCase& c, std::ostream* os) {
    *os << c.name;
}

// Something another source draws into the 2D list, before or after the UI.
void Marker(DrawList2D& d, int layer) {
    // An untextured quad in a fixed place, so any difference around it comes from the state of the
    // list it is added to.
    d.SetLayer(layer);
    d.Quad({10, 10, 30, 30}, nullptr, {1, 1, 0, 1});
}

// Sets up a runtime with the UI over the real content, and a renderer that checks itself.
// `Install` adds the 2D sources in drawing order: an optional marker, the UI, then a source that
// draws the UI again from nothing and leaves its verdict in `difference`. A test changes the
// screen, runs a frame and reads that string, where empty means the lists were the same.
class UiDrawCacheBase : public test::RenderFixture {
  protected:
    void SetUp() override {
        // Over the content, so sprites have their sizes and nine-slice borders.
        RuntimeConfig config;
        config.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
        // This takes the place of the fixture's own `SetUp`, which makes a runtime without a
        // config and is not called. The fixture's `TearDown` still runs and clears up `rt_`.
        rt_ = std::make_unique<Runtime>(config);
        rt_->RegisterScene("Test", 0, [](Scene&) {});
        rt_->Start();
        Assets::SetContentDir(config.contentDir);
        ArtCache::Configure({ArtCache::BuildCacheDir()}, "");
        UiSystem::Install(*rt_);
    }
    // The renderer with the UI as a 2D source; `layerBefore`: another source draws into that
    // layer first. A source after the UI compares what it got with the whole UI drawn afresh
    // (the same way), and with the same drawn after both.
    void Install(const int* layerBefore = nullptr, bool compare = true) {
        // Made without a backend: the lists are compared as data, so no GL context is needed.
        auto& r = Renderer();
        // `difference` is only renewed when the sources run, so a frame that skipped drawing would
        // leave the last verdict standing.
        r.SetDrawEveryFrame(true);
        // The callbacks run long after `Install` has returned, so they carry the layer number by
        // value. The pointer is later tested only for null.
        int before = layerBefore ? *layerBefore : 0;
        if (layerBefore) r.AddSource2D([before](DrawList2D& out) { Marker(out, before); });
        InstallUiDrawing(r);
        if (compare)
            r.AddSource2D([this, layerBefore, before](DrawList2D& out) {
                // `out` already holds what the earlier sources drew. The whole UI is listed and
                // drawn into `fresh` here, after the same marker if there was one, so both lists
                // should have come about in the same order.
                UiDrawList items;
                UiSystem::BuildDrawList(items);
                fresh.Clear();
                if (layerBefore) Marker(fresh, before);
                DrawUiItems(items, fresh);
                difference = Difference(out, fresh);
                // Equal lists could still go on differently, for instance if a clip, a mask or the
                // open batch was not left the same. So a marker is added to both and they are
                // compared again. Layer 1000 is the overlay's sort order, so the marker goes on in
                // a layer the UI has normally begun. Copies are used because `out` is the
                // renderer's list for this frame and `fresh` is read by the tests.
                DrawList2D kept = out;
                afterwards = fresh;
                Marker(kept, 1000);
                Marker(afterwards, 1000);
                // Keeps the first finding, which is nearer to the cause than one made after the
                // marker.
                if (difference.empty()) difference = Difference(kept, afterwards);
            });
        r.Install(*rt_);
    }
    DrawList2D fresh, afterwards;
    // Starts as a failure, so a test whose comparing source never ran can't pass.
    std::string difference = "not drawn";
};

// Installs the comparing renderer before the test body, so `Screen` is built with drawing already
// in place and its first frame is compared too.
class UiDrawCache : public UiDrawCacheBase, public ::testing::WithParamInterface<CacheCase> {
  protected:
    void SetUp() override {
        UiDrawCacheBase::SetUp();
        Install();
    }
};

// Draws the screen until it is settled, makes one change and draws twice more. Two things are
// asked of each case: the kept list equals the fresh one, and the fresh one differs from that
// before the change. Without the second, a case whose change draws nothing new would pass without
// testing the cache.
TEST_P(UiDrawCache, TheKeptListIsTheListDrawnAfresh) {
    Screen screen;
    rt_->Frame();
    if (GetParam().before) GetParam().before(screen);
    // When the case has no `before`, nothing changed since the last frame, so this one checks
    // lists that can be reused.
    rt_->Frame();
    ASSERT_EQ(difference, "");
    // A copy, since the next frame clears `fresh` and fills it again.
    DrawList2D before = fresh;
    GetParam().change(screen);
    rt_->Frame();
    EXPECT_NE(Difference(fresh, before), "") << "the change shows in the list";
    EXPECT_EQ(difference, "");
    // The frame of the change may draw a canvas anew; this one checks that what was kept from it
    // is right as well.
    rt_->Frame();
    EXPECT_EQ(difference, "") << "a frame later";
}

// Shortens the cases that set a size. The object must have a `RectTransform`.
void Resize(Object* o, Vec2 size) {
    RectTransform::Of(o)->SetSizeDelta(size);
}

// Each entry is a test of its own with a new runtime and `Screen`, so cases can destroy things
// freely. The last argument makes the test's name from the case's, so names must be unique and
// hold only letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Changes, UiDrawCache,
    ::testing::Values(
        CacheCase{"ImageRecoloured", [](Screen& s) { s.icon->SetColor({1, 0.5f, 0, 1}); }},
        CacheCase{"ButtonPressedTint", [](Screen& s) { s.button->GetObject()->GetComponent<Image>()->SetTint({0.7f, 0.7f, 0.7f, 1}); }},
        CacheCase{"SpriteChanged", [](Screen& s) { s.icon->SetSprite("art/icons/padlock.svg"); }},
        CacheCase{"SlicesDropped", [](Screen& s) { s.panel->SetType(Image::Type::Simple); },
                  [](Screen& s) { s.panel->SetSliceBorder({30, 30, 30, 30}); }},
        CacheCase{"BorderSet", [](Screen& s) { s.panel->SetSliceBorder({30, 30, 30, 30}); }},
        CacheCase{"TextChanged", [](Screen& s) { s.label->SetText("Stage 2"); }},
        CacheCase{"FontSizeChanged", [](Screen& s) { s.label->SetFontSize(50); }},
        CacheCase{"TextAligned", [](Screen& s) { s.other->SetAlignment(TextAlign::UpperLeft); }},
        CacheCase{"TextWrapped",
                  [](Screen& s) { s.label->SetWrap(false); },
                  [](Screen& s) { s.label->SetText("a label far too long for its cell"); }},
        CacheCase{"ElementMoved",
                  [](Screen& s) {
                      // The button carries the `CutOut`, so this moves the hole in the overlay
                      // along with the button and its label.
                      RectTransform::Of(s.button->GetObject())->SetAnchoredPosition({50, -120});
                  }},
        CacheCase{"ElementResized", [](Screen& s) { Resize(s.button->GetObject(), {400, 90}); }},
        CacheCase{"PivotMoved",
                  [](Screen& s) { RectTransform::Of(s.button->GetObject())->SetPivot({0, 0}); }},
        CacheCase{"AnchorsMoved",
                  [](Screen& s) {
                      RectTransform::Of(s.panel->GetObject())->SetAnchors({0, 0}, {1, 0.5f});
                  }},
        CacheCase{"Turned",
                  [](Screen& s) { s.button->GetObject()->SetLocalRotation(Quat::FromZ(20)); }},
        CacheCase{"Scaled",
                  [](Screen& s) { s.panel->GetObject()->SetLocalScale({1.2f, 1.2f, 1}); }},
        CacheCase{"Hidden", [](Screen& s) { s.icon->GetObject()->SetActive(false); }},
        CacheCase{"ShownAgain",
                  [](Screen& s) { s.icon->GetObject()->SetActive(true); },
                  [](Screen& s) { s.icon->GetObject()->SetActive(false); }},
        CacheCase{"GraphicDisabled", [](Screen& s) { s.label->SetEnabled(false); }},
        CacheCase{"FadedOut",
                  [](Screen& s) { s.panel->GetObject()->GetComponent<CanvasGroup>()->SetAlpha(0.3f); }},
        CacheCase{"GradientRecoloured",
                  [](Screen& s) {
                      s.panel->GetObject()->GetComponent<Gradient>()->SetColors({1, 0, 0, 1},
                                                                                 Color::White());
                  }},
        CacheCase{"GradientTurned",
                  [](Screen& s) {
                      s.panel->GetObject()->GetComponent<Gradient>()->SetDirection(
                          Gradient::Direction::Horizontal);
                  }},
        CacheCase{"GradientAdded",
                  [](Screen& s) {
                      s.icon->GetObject()->AddComponent<Gradient>()->SetColors(Color::White(),
                                                                               Color::Black());
                  }},
        CacheCase{"GradientDestroyed",
                  [](Screen& s) {
                      // Destroys the component alone: the panel and its children stay, and just
                      // the colouring goes.
                      Object::Destroy(s.panel->GetObject()->GetComponent<Gradient>());
                  }},
        CacheCase{"ElementAdded",
                  [](Screen& s) {
                      UiFactory::CreateImage("new", s.scene, {}, {1, 0, 1, 1}, {-300, -300});
                  }},
        CacheCase{"GridChildAdded",
                  [](Screen& s) {
                      // The fourth child of a grid with three columns, so it needs a new row.
                      UiFactory::CreateImage("cell", s.panel->GetObject(), "art/icons/star.svg");
                  }},
        CacheCase{"GridReshaped", [](Screen& s) { s.grid->SetColumns(2); }},
        CacheCase{"ElementDestroyed", [](Screen& s) { Object::Destroy(s.icon->GetObject()); }},
        CacheCase{"ElementMovedAmongItsSiblings",
                  [](Screen& s) { s.label->GetObject()->SetSiblingIndex(0); }},
        CacheCase{"ElementMovedToAnotherCanvas",
                  [](Screen& s) { s.band->GetObject()->SetParent(s.overlay); }},
        CacheCase{"ClippedContentMoved",
                  [](Screen& s) {
                      // `Child(0)` is the row first made, at -150. Moving it to 40 changes what
                      // the viewport's mask lets through, while the mask itself stays put.
                      RectTransform::Of(s.viewport->Child(0))->SetAnchoredPosition({0, 40});
                  }},
        CacheCase{"ClipTurnedOff",
                  [](Screen& s) { s.viewport->GetComponent<RectMask>()->SetEnabled(false); }},
        CacheCase{"MeshRebuiltFromItsSettings", [](Screen& s) { s.band->height = 80; }},
        CacheCase{"MeshReplaced",
                  [](Screen& s) {
                      // The band's `built` still equals its `height` of 40, so the next
                      // `RefreshMesh` returns early and does not put the old mesh back.
                      s.band->SetMesh({{{0, 0}, Color::White()},
                                       {{60, 0}, Color::White()},
                                       {{0, 60}, Color::White()}},
                                      {0, 1, 2});
                  }},
        CacheCase{"CanvasOfTheSameOrderChanged",
                  [](Screen& s) { s.other->SetColor({0, 0, 1, 1}); }},
        CacheCase{"CanvasesReordered",
                  [](Screen& s) { s.sameOrder->GetComponent<Canvas>()->SetSortOrder(2000); }},
        CacheCase{"CanvasSortOrderChanged",
                  [](Screen& s) { s.overlay->GetComponent<Canvas>()->SetSortOrder(1500); }},
        CacheCase{"CanvasReplaced",
                  [](Screen& s) {
                      // A canvas goes and another comes with the same name and sort order, so a
                      // count of canvases or their orders would not reveal the change. The
                      // button's `CutOut` is left with an overlay image that went with the old
                      // canvas.
                      Object::Destroy(s.overlay);
                      Object* c = UiFactory::CreateCanvas("Overlay", 1000);
                      UiFactory::CreateImage("late", c, {}, {0, 1, 1, 1});
                  }},
        CacheCase{"CanvasSwapped",
                  [](Screen& s) {
                      // As above, but the old canvas lives on disabled: one leaves the drawing and
                      // another of the same order enters it within one frame.
                      s.overlay->GetComponent<Canvas>()->SetEnabled(false);
                      Object* c = UiFactory::CreateCanvas("Swapped", 1000);
                      UiFactory::CreateImage("late", c, {}, {0, 1, 1, 1});
                  }},
        CacheCase{"LabelDestroyed", [](Screen& s) { Object::Destroy(s.other->GetObject()); }},
        CacheCase{"LabelHidden", [](Screen& s) { s.other->GetObject()->SetActive(false); }},
        CacheCase{"RowMovedAmongItsSiblings",
                  [](Screen& s) { s.viewport->Child(2)->SetSiblingIndex(0); }},
        CacheCase{"CanvasHidden", [](Screen& s) { s.sameOrder->SetActive(false); }},
        CacheCase{"CanvasDisabled",
                  [](Screen& s) { s.overlay->GetComponent<Canvas>()->SetEnabled(false); }},
        CacheCase{"CanvasAdded",
                  [](Screen& s) {
                      // Sort order 500 falls between the scene's 0 and the overlay's 1000, so the
                      // new items go in ahead of the overlay's, whose place in the whole list
                      // moves although the overlay did not change.
                      Object* c = UiFactory::CreateCanvas("Late", 500);
                      UiFactory::CreateImage("late", c, {}, {0, 1, 1, 1});
                      (void)s;
                  }},
        CacheCase{"CanvasDestroyed", [](Screen& s) { Object::Destroy(s.sameOrder); }},
        CacheCase{"CutOutElementMoved",
                  [](Screen& s) {
                      // The same kind of change as `ElementMoved`, but far enough, from -100 to
                      // 200, to put the hole in quite another part of the overlay.
                      RectTransform::Of(s.button->GetObject())->SetAnchoredPosition({0, 200});
                  }},
        CacheCase{"CutOutElementResized",
                  [](Screen& s) { Resize(s.button->GetObject(), {200, 200}); }},
        CacheCase{"CutOutDisabled", [](Screen& s) { s.hole->SetEnabled(false); }},
        CacheCase{"CutOutDestroyed", [](Screen& s) { Object::Destroy(s.hole); }},
        CacheCase{"FirstCutOutAdded",
                  [](Screen& s) { s.icon->GetObject()->AddComponent<CutOut>()->SetOverlay(s.dim); },
                  [](Screen& s) {
                      // The screen's only `CutOut` must be gone, and a frame drawn without it,
                      // before the change adds one. Otherwise this would repeat `CutOutAdded`,
                      // where one is there already.
                      Object::Destroy(s.hole);
                      Runtime::Get().Frame();  // gone at the end of it
                  }},
        CacheCase{"CutOutTakenOffItsOverlay", [](Screen& s) { s.hole->SetOverlay(nullptr); }},
        CacheCase{"CutOutAdded",
                  [](Screen& s) { s.icon->GetObject()->AddComponent<CutOut>()->SetOverlay(s.dim); }},
        CacheCase{"ArtReloaded", [](Screen&) { Assets::Clear(); }}),
    [](const auto& info) { return std::string(info.param.name); });

class UiDrawCacheKept : public UiDrawCacheBase {};

// A frame where nothing changed draws nothing again: the band's mesh is only asked whether it
// changed, not drawn.
TEST_F(UiDrawCacheKept, UnchangedCanvasesAreNotDrawnAgain) {
    // No comparing source here: it would draw the whole UI again in each frame and so add its own
    // calls to `refreshes`.
    Install(nullptr, false);
    Screen screen;
    rt_->Frame();
    // A second frame lets the screen settle, so that the count starts from lists already kept.
    rt_->Frame();
    int before = screen.band->refreshes;
    rt_->Frame();
    EXPECT_EQ(screen.band->refreshes - before, 1);
    // The icon and the band share the scene canvas, so recolouring one has the other drawn again
    // too. The band's height is unchanged, so both of its calls return early and only the count
    // shows them.
    screen.icon->SetColor({0, 1, 0, 1});
    before = screen.band->refreshes;
    rt_->Frame();
    EXPECT_EQ(screen.band->refreshes - before, 2) << "asked, then drawn";
}

class UiDrawCacheAfterOtherDrawing : public UiDrawCacheBase {};

// Another source drew into the layer the first canvases take: their items go on in it, as
// drawing them there always did, and the kept lists are used again once it no longer does.
TEST_F(UiDrawCacheAfterOtherDrawing, ItemsGoOnInALayerAlreadyBegun) {
    // Sort order 0 is that of the scene canvas and of `SameOrder`. The installed callback holds on
    // to the pointer, and a static outlives it.
    static const int sceneLayer = 0;
    Install(&sceneLayer);
    Screen screen;
    // The first frame has nothing kept; the later ones check that lists kept from it are not put
    // wrongly behind the marker.
    for (int i = 0; i < 3; ++i) {
        rt_->Frame();
        EXPECT_EQ(difference, "") << "frame " << i;
    }
    // Now a canvas changes while the marker is still drawn ahead of it, so both conditions meet in
    // one frame.
    screen.label->SetText("Stage 3");
    rt_->Frame();
    EXPECT_EQ(difference, "");
}

}  // namespace
}  // namespace wh
