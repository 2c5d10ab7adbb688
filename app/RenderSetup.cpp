#include "app/RenderSetup.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"

#include <cstdio>
#include <memory>

namespace wordhook::RenderSetup {
namespace {
// The renderer and, for screenshots and --render gl, the hidden offscreen window whose GL
// context it draws with. The window goes after the renderer (its context must outlive it).
struct RenderModule {
    std::unique_ptr<wh::PendingWindow> opening;  // the offscreen one, opened as content loads
    std::unique_ptr<wh::Window> offscreen;
    std::unique_ptr<wh::RenderSystem> renderer;
    ~RenderModule() { renderer.reset(); }
};

RenderModule& Render() {
    static RenderModule m;
    return m;
}

// Screenshots and --render gl draw into a hidden offscreen window.
bool DrawsOffscreen(const Options& o) {
    return !o.screenshot.empty() || o.render == "gl";
}

const char* NO_GL_HELP =
    "Without a GL context the game still runs headless with the null renderer:\n"
    "  wordhook --headless --script FILE\n";

// Art: the shipped cache first (installed, or the build's), then the user's cache for SVGs of
// another --content folder. Art no cache holds is rasterised in the background from now on;
// a frame waits only for the pixels it draws, and the game closes once all of it is done
// (failures logged).
void SetUpArt(wh::Runtime& rt, bool pixels) {
    const wh::RuntimeConfig& cfg = rt.Config();
    std::string shipped = cfg.artCacheDir.empty() ? wh::ArtCache::BuildCacheDir() : cfg.artCacheDir;
    wh::ArtCache::Configure({shipped}, cfg.cacheDir);
    wh::Assets::SetContentDir(cfg.contentDir);
    wh::Assets::SetLoadPixels(pixels);
    if (!pixels) return;  // sizes and borders come from the SVGs themselves
    // The first frame's art goes first, with every processor: the rest waits for that frame.
    wh::ArtCache::PauseBackground(true);
    int queued = wh::ArtCache::StartPreparing(cfg.contentDir);
    if (queued > 0) wh::Log::Info("art: rasterising {} SVG files into {}", queued, cfg.cacheDir);
    rt.AddPhaseHook(wh::FramePhase::EndOfFrame, [](double) {
        wh::ArtCache::PauseBackground(false);
        wh::ArtCache::RememberFirstFrame();
    });
    rt.AddQuitHook([] { wh::ArtCache::FinishPreparing(); });
}
}  // namespace

int Register(wh::Runtime& rt, const Options& o) {
    bool offscreenGl = DrawsOffscreen(o);
    bool window = !rt.Headless();
    auto& m = Render();
    m.renderer = std::make_unique<wh::RenderSystem>();
    SetUpArt(rt, offscreenGl || window);
    if (offscreenGl) {
        int w = o.width ? o.width : 540, h = o.height ? o.height : 960;
        std::string error;
        m.offscreen = m.opening->Take(error);
        if (!m.offscreen) {
            std::fprintf(stderr, "wordhook: no GL context for rendering (%s)\n%s", error.c_str(),
                         NO_GL_HELP);
            return 1;
        }
        auto backend = wh::gl::CreateBackend(error);
        if (!backend) {
            std::fprintf(stderr, "wordhook: the renderer cannot start: %s\n", error.c_str());
            return 1;
        }
        m.renderer->SetBackend(std::move(backend));
        m.renderer->SetTarget({w, h, true});
        m.renderer->SetDrawEveryFrame(o.render == "gl");
    }
    wh::InstallUiDrawing(*m.renderer);  // the toolkit's elements, in every drawn frame
    // Last of every render-phase hook, so layout has run when the frame is built.
    m.renderer->Install(rt);
    return 0;
}

int Screenshot(wh::Runtime& /*rt*/, const Options& o) {
    auto& r = wh::RenderSystem::Get();
    // Only the last frame is drawn: the simulation of the others is the same either way.
    wh::Driver::StepFrames(o.frames - 1);
    r.CaptureNextFrame();
    wh::Driver::StepFrames(1);
    if (!r.DrewLastFrame()) {
        std::fprintf(stderr, "wordhook: the game closed before the frame to capture\n");
        return 1;
    }
    std::string error;
    if (!r.SavePng(o.screenshot, error)) {
        std::fprintf(stderr, "wordhook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

void StartOpening(const Options& o) {
    if (DrawsOffscreen(o))
        Render().opening =
            std::make_unique<wh::PendingWindow>(o.width ? o.width : 540, o.height ? o.height : 960);
}

void Shutdown() {
    Render().opening.reset();  // a window a failed start never took
}

}  // namespace wordhook::RenderSetup
