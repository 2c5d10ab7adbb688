// CPU cost of building and submitting one frame: 30 letter-sized meshes with their own
// letter materials and a UI of 200 elements (panels, images, labels), with the draw calls
// it costs, and the heap allocations of a warm frame. The null backend measures our own work;
// the GL one adds llvmpipe's.
#include "bench/support/AllocCounter.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {
using namespace wh;

// A letter-sized solid: a 1.2-unit slab tessellated like a glyph mesh (~400 vertices).
std::shared_ptr<Mesh> LetterMesh() {
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    const int n = 10;
    for (int face = 0; face < 2; ++face) {
        uint32_t base = uint32_t(v.size());
        float z = face == 0 ? -0.15f : 0.15f;
        for (int y = 0; y <= n; ++y)
            for (int x = 0; x <= n; ++x)
                v.push_back({{x * 0.12f - 0.6f, y * 0.12f - 0.6f, z},
                             {0, 0, face == 0 ? -1.0f : 1.0f},
                             {x / float(n), y / float(n)}});
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                uint32_t a = base + uint32_t(y * (n + 1) + x);
                idx.insert(idx.end(), {a, a + 1, a + uint32_t(n) + 2, a, a + uint32_t(n) + 2,
                                       a + uint32_t(n) + 1});
            }
    }
    auto m = std::make_shared<Mesh>();
    m->Set(std::move(v), std::move(idx));
    return m;
}

struct Scene {
    std::unique_ptr<Runtime> rt;
    std::unique_ptr<RenderSystem> renderer;
    std::vector<std::shared_ptr<Texture>> sprites;
    Sprite panel;

    explicit Scene(std::unique_ptr<RenderBackend> backend) {
        RuntimeConfig cfg;
        cfg.contentDir = WORDHOOK_CONTENT;
        rt = std::make_unique<Runtime>(cfg);
        Assets::SetContentDir(cfg.contentDir);
        rt->RegisterScene("Bench", 0, [](wh::Scene&) {});
        rt->Start();
        renderer = std::make_unique<RenderSystem>(std::move(backend));
        renderer->SetDrawEveryFrame(true);
        renderer->SetTarget({540, 960, true});
        Object* cam = Object::Create("Camera");
        cam->SetLocalPosition({0, 0, -10});
        cam->AddComponent<Camera>();
        Object::Create("Light")->AddComponent<Light>();
        auto profile = std::make_shared<PostProcessProfile>();
        profile->vignetteIntensity = 0.4f;
        Object::Create("Volume")->AddComponent<PostProcessVolume>()->SetProfile(profile);
        auto mesh = LetterMesh();
        auto shared = Material::Create(ShaderKind::Letter);
        shared->SetTexture("_MainTex", Texture::FromPixels(64, 64));
        shared->SetTexture("_DecalTex", Texture::FromPixels(64, 64));
        for (int i = 0; i < 30; ++i) {
            Object* o = Object::Create("letter");
            o->SetLocalPosition({float(i % 6) - 3, float(i / 6) - 2, 0});
            auto* r = o->AddComponent<MeshRenderer>(mesh, shared);
            r->GetMaterial().SetFloat("_Decal", 0.5f);
            r->GetMaterial().SetTextureOffset("_DecalTex", {float(i) * 0.1f, 0});
        }
        for (int i = 0; i < 4; ++i) sprites.push_back(Texture::FromPixels(64, 64));
        panel = {Texture::FromPixels(128, 128), "panel", 128, 128, {40, 40, 40, 40}, 100};
        FontAtlas* font = FontAtlas::Default();
        // 200 elements: 80 nine-slice panels, 60 images, 60 labels, inside a faded group.
        renderer->AddSource2D([this, font](DrawList2D& ui) {
            ui.SetLayer(0);
            ui.PushAlpha(0.9f);
            for (int i = 0; i < 200; ++i) {
                Rect2D r{float(i % 10) * 108, float(i / 10) * 96, 100, 90};
                if (i % 10 < 4)
                    ui.NineSlice(r, panel, Color::White());
                else if (i % 10 < 7)
                    ui.Quad(r, sprites[size_t(i % 4)].get(), Color::White());
                else if (font)
                    ui.Text(*font, 32, "12", {r.x + 10, r.y + 50}, Color::Black());
            }
            ui.PopAlpha();
        });
    }
    ~Scene() {
        rt->Shutdown();
        renderer.reset();
        rt.reset();
    }
};

void Report(benchmark::State& state, RenderSystem& r) {
    state.counters["drawCalls"] = r.Stats().drawCalls;
    state.counters["uiBatches"] = r.Stats().batches2D;
}

// Frames of the null backend once a few have warmed every list, with their allocations.
void RenderFrames(benchmark::State& state, RenderSystem& r) {
    for (int i = 0; i < 10; ++i) r.RenderPhase();
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        r.RenderPhase();
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    Report(state, r);
}

void BM_FrameNullBackend(benchmark::State& state) {
    Scene s(nullptr);
    RenderFrames(state, *s.renderer);
}
BENCHMARK(BM_FrameNullBackend)->Unit(benchmark::kMicrosecond);

void BM_FrameGlBackend(benchmark::State& state) {
    std::string error;
    auto window = Window::OpenOffscreen(540, 960, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto backend = gl::CreateBackend(error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Scene s(std::move(backend));
        std::vector<uint8_t> px;
        int w, h;
        for (auto _ : state) {
            s.renderer->RenderPhase();
            // Reading back waits for llvmpipe, so each iteration is one whole frame.
            s.renderer->Backend().ReadPixels(px, w, h, error);
        }
        Report(state, *s.renderer);
    }
}
BENCHMARK(BM_FrameGlBackend)->Unit(benchmark::kMillisecond);

// A frame showing one glyph its atlas has not drawn before (a letter of a new theme, a digit
// at a new size), on the GL backend: what adding and uploading that glyph costs. The atlas
// is a fresh one every few hundred glyphs, outside the timing, so it never fills.
void BM_FrameWithANewGlyphGl(benchmark::State& state) {
    std::string error;
    auto window = Window::OpenOffscreen(270, 480, error);
    auto backend = window ? gl::CreateBackend(error) : nullptr;
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Runtime rt;
        rt.RegisterScene("Bench", 0, [](wh::Scene&) {});
        rt.Start();
        RenderSystem renderer(std::move(backend));
        renderer.SetDrawEveryFrame(true);
        renderer.SetTarget({270, 480, true});
        std::unique_ptr<FontAtlas> atlas;
        uint32_t cp = 0;
        float size = 0;
        renderer.AddSource2D([&](DrawList2D& ui) {
            ui.SetLayer(0);
            ui.Glyph(*atlas, size, cp, {100, 200}, Color::White());
        });
        int glyph = 0;
        auto reopen = [&] {
            atlas = FontAtlas::Open(Font::DefaultPath(), error);
            renderer.RenderPhase();  // the fresh atlas's first, whole upload
        };
        reopen();
        for (auto _ : state) {
            // Capitals of Latin, Greek and Cyrillic at four sizes: never twice in one atlas.
            const uint32_t alphabets[3] = {0x41, 0x391, 0x410};
            cp = alphabets[(glyph / 26) % 3] + uint32_t(glyph % 26);
            size = float(16 + 16 * ((glyph / 78) % 4));
            renderer.RenderPhase();
            if (++glyph % 300 == 0) {
                state.PauseTiming();
                reopen();
                state.ResumeTiming();
            }
        }
        state.counters["textureUploads"] = renderer.Stats().textureUploads;
    }
}
BENCHMARK(BM_FrameWithANewGlyphGl)->Unit(benchmark::kMicrosecond);

// The same frame with the UI toolkit's own elements: its draw list plus our drawing of it.
void BM_FrameNullBackendToolkitUi(benchmark::State& state) {
    Scene s(nullptr);
    s.renderer->RemoveSource2D(1);
    Object* canvas = UiFactory::CreateCanvas("Canvas");
    for (int i = 0; i < 200; ++i) {
        Vec2 p{float(i % 10) * 100 - 450, float(i / 10) * 90 - 900};
        if (i % 10 >= 7) {
            UiFactory::CreateText("label", canvas, "12", 32, p, {100, 40});
        } else {
            Image* img = UiFactory::CreateImage("img", canvas, "art/ui/panel.svg", Color::White(),
                                                p, {90, 80});
            if (i % 10 < 4) img->SetType(Image::Type::Sliced);
        }
    }
    InstallUiDrawing(*s.renderer);
    RenderFrames(state, *s.renderer);
}
BENCHMARK(BM_FrameNullBackendToolkitUi)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
