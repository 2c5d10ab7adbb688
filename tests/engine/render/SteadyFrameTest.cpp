// Frames in their steady state take nothing from the heap: the toolkit's UI frame (routing,
// raycast, layout, its draw list and the 2D list), the renderer's sort of a 3D scene, and the
// 2D list refilled. Counted with the allocation counter, which sees every allocation the
// process makes; a count is no timing, so these hold on any machine.
#include "bench/support/AllocCounter.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/ui/ToolkitScreen.h"

#include "engine/render/DrawList2D.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace wh {
namespace {

constexpr int WARM_FRAMES = 120;
constexpr int STEADY_FRAMES = 60;

class SteadyFrame : public test::RenderFixture {
  protected:
    void SetUp() override {
        if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "the counter steps aside in this build";
        RenderFixture::SetUp();
    }
    void TearDown() override {
        UiEventSystem::Reset();
        if (rt_) RenderFixture::TearDown();
    }
};

TEST_F(SteadyFrame, ToolkitScreenAllocatesNothing) {
    Assets::SetContentDir(std::string(WORDHOOK_SOURCE_DIR) + "/content");
    UiSystem::Install(*rt_);
    auto& r = Renderer();
    r.SetDrawEveryFrame(true);
    InstallUiDrawing(r);
    r.Install(*rt_);
    test::ToolkitScreen screen;
    screen.Press();
    for (int i = 0; i < WARM_FRAMES; ++i) screen.Sweep(), rt_->Frame();
    float scrolledBefore = screen.scroll->VerticalNormalizedPosition();

    whbench::AllocationScope scope;
    for (int i = 0; i < STEADY_FRAMES / 2; ++i) screen.Sweep(), rt_->Frame();
    long long allocations = scope.Count();

    // What the frames did: a dragged scroll view, a screen of batches drawn every frame.
    EXPECT_NE(screen.scroll->VerticalNormalizedPosition(), scrolledBefore);
    EXPECT_TRUE(UiEventSystem::IsDragging(test::ToolkitScreen::SCROLL_POINTER));
    EXPECT_TRUE(r.DrewLastFrame());
    EXPECT_GE(r.Stats().batches2D, 2);
    EXPECT_EQ(allocations, 0) << "allocations in " << STEADY_FRAMES / 2 << " steady frames";
}

TEST_F(SteadyFrame, RendererSortsAndBuildsAWorldWithoutAllocating) {
    auto& r = Renderer();
    r.SetDrawEveryFrame(true);
    MakeCamera(0);
    MakeCamera(1);
    auto opaqueA = Material::Create(ShaderKind::Lit), opaqueB = Material::Create(ShaderKind::Unlit);
    for (int i = 0; i < 40; ++i) {
        Object* o = Object::Create("letter");
        o->SetLocalPosition({float(i % 8), float(i / 8), float(i % 3)});
        o->AddComponent<MeshRenderer>(Mesh::Quad(1, 1), i % 2 ? opaqueA : opaqueB);
        Object* s = Object::Create("sprite");
        s->SetLocalPosition({float(i % 5), 0, float(i % 7)});
        s->AddComponent<SpriteRenderer>()->SetSprite(
            {Texture::FromPixels(4, 4), "s", 4, 4, {}, 100});
    }
    r.AddSource2D([](DrawList2D& ui) {
        for (int layer : {0, 1000, 0})  // a layer order met twice, as canvases may
            ui.SetLayer(layer), ui.Quad({0, 0, 10, 10}, nullptr, Color::White());
    });
    for (int i = 0; i < 10; ++i) r.RenderPhase();

    whbench::AllocationScope scope;
    for (int i = 0; i < STEADY_FRAMES; ++i) r.RenderPhase();
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(r.Frame().passes.size(), 2u + 3u);  // two cameras, three layers
    EXPECT_EQ(r.Stats().drawCalls, 2 * 80 + 3);  // every item through both cameras, a batch a layer
}

TEST_F(SteadyFrame, DrawListRefilledAllocatesNothing) {
    FontAtlas* font = FontAtlas::Default();
    ASSERT_NE(font, nullptr);
    auto panel = Texture::FromPixels(32, 32);
    auto icon = Texture::FromPixels(8, 8);
    const Sprite sliced{panel, "panel", 32, 32, {8, 8, 8, 8}, 100};
    const MeshVertex2D band[4] = {
        {{0, 0}, {0, 0}}, {{10, 0}, {1, 0}}, {{10, 5}, {1, 1}}, {{0, 5}, {0, 1}}};
    const uint32_t bandIndices[6] = {0, 1, 2, 0, 2, 3};
    const Color corners[4] = {Color::White(), Color::Black(), Color::White(), Color::Black()};
    auto fill = [&](DrawList2D& d) {
        d.Clear();
        for (int layer = 0; layer < 3; ++layer) {
            d.SetLayer(layer * 10);
            d.PushClip({0, 0, 500, 500});
            d.PushAlpha(0.8f);
            for (int i = 0; i < 50; ++i) {
                d.NineSlice({float(i), 0, 100, 60}, sliced, Color::White());
                d.QuadRotated({float(i), 70, 20, 20}, float(i), icon.get(), Color::White());
                d.Text(*font, 32, "Stage 12", {float(i), 120}, Color::Black());
            }
            d.SetMask(Mask2D::WriteMask);
            d.Quad({10, 10, 30, 30}, icon.get(), Color::White());
            d.SetMask(Mask2D::OutsideMask);
            d.NineSliceColors({0, 0, 400, 400}, sliced, corners);
            d.SetMask(Mask2D::None);
            d.Triangles(band, 4, bandIndices, 6, nullptr);
            d.PopAlpha();
            d.PopClip();
        }
    };
    DrawList2D list;
    fill(list);  // grows the buffers and renders the glyphs once

    whbench::AllocationScope scope;
    for (int i = 0; i < STEADY_FRAMES; ++i) fill(list);
    EXPECT_EQ(scope.Count(), 0);
    EXPECT_EQ(list.Layers().size(), 3u);
    // Per layer: a nine-slice, a turned icon and seven glyphs (a space draws nothing) fifty
    // times, then the hole, the dimming and the band.
    EXPECT_EQ(list.ItemCount(), 3u * (50 * (1 + 1 + 7) + 3));
}

}  // namespace
}  // namespace wh
