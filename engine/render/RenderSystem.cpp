/*
 * Gathers the world's cameras, renderers, first light and post-processing volumes into one
 * FrameList, passes it to the backend, and writes pixels out as PNG. After Install, the runtime's
 * Render phase runs RenderPhase and each scene load runs WarmUp; both go through BuildFrame and
 * then empty the 2D list. The frame only points at that list, so its UI part is usable just
 * between building and clearing. Camera passes and 2D layers share one sorted pass list, which
 * lets UI layers fall between cameras.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace wh {
namespace {
RenderSystem* g_instance = nullptr;
}

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    WH_ASSERT(!g_instance, "only one RenderSystem may exist");
    // Together with the same fallback in SetBackend this keeps backend_ non-null, so the other
    // methods call it unchecked.
    if (!backend_) backend_ = std::make_unique<NullBackend>();
    g_instance = this;
}

RenderSystem::~RenderSystem() {
    // The hooks capture this, so they must go before the object does. The address is compared with
    // the live runtime first, because runtime_ may point at one already destroyed.
    if (runtime_ && Runtime::Exists() && &Runtime::Get() == runtime_) {
        runtime_->RemovePhaseHook(hookId_);
        runtime_->RemoveSceneLoadedListener(loadListenerId_);
    }
    g_instance = nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

RenderSystem& RenderSystem::Get() {
    WH_ASSERT(g_instance, "no RenderSystem exists");
    return *g_instance;
}

bool RenderSystem::Exists() {
    return g_instance != nullptr;
}

void RenderSystem::Install(Runtime& rt) {
    runtime_ = &rt;
    hookId_ = rt.AddPhaseHook(FramePhase::Render, [this](double) { RenderPhase(); });
    loadListenerId_ = rt.AddSceneLoadedListener([this] { WarmUp(); });
}

int RenderSystem::AddSource2D(std::function<void(DrawList2D&)> source) {
    sources_.emplace_back(nextSource_, std::move(source));
    return nextSource_++;
}

// Must not be called from inside a source: BuildFrame is iterating sources_ at that moment.
void RenderSystem::RemoveSource2D(int id) {
    std::erase_if(sources_, [id](auto& s) { return s.first == id; });
}

void RenderSystem::BuildCamera(Camera* cam, CameraPass& p) {
    p.opaque.clear();
    p.transparent.clear();
    p.view = cam->ViewMatrix();
    p.projection = cam->ProjectionMatrix();
    p.position = cam->GetObject()->WorldPosition();
    p.clear = cam->ClearFlags();
    p.background = cam->BackgroundColor();
    p.depth = cam->Depth();
    Vec3 forward = cam->GetObject()->WorldRotation().Rotate({0, 0, 1});
    for (Renderer* r : RenderWorld::Get().renderers) {
        if (!cam->DrawsLayer(r->Layer())) continue;
        DrawItem d;
        // After a true result the mesh and material are dereferenced unchecked, so GetDraw must
        // have set both.
        if (!r->GetDraw(d.mesh, d.material, d.model)) continue;
        Vec3 centre = d.model.TransformPoint((d.mesh->BoundsMin() + d.mesh->BoundsMax()) * 0.5f);
        // Depth along the view axis, not straight-line distance: from (0,0,-10) looking along +z,
        // centres at (0,0,0) and (3,0,0) both give 10. Behind the camera it is negative.
        d.distance = (centre - p.position).Dot(forward);
        if (!std::isfinite(d.distance))
            d.distance = 0;  // a broken pose sorts, never breaks the sort
        d.sortingOrder = r->SortingOrder();
        d.seq = r->Sequence();
        (d.material->Queue() == RenderQueue::Transparent ? p.transparent : p.opaque).push_back(d);
    }
    SortPass(p);
}

const FrameList& RenderSystem::BuildFrame() {
    ++builtFrames_;
    auto& world = RenderWorld::Get();
    // Sources must run before the layers are turned into passes below, or what they add would get
    // no pass.
    for (auto& [id, fn] : sources_) fn(ui_);

    std::vector<Camera*>& cams = cameras_;  // reused: no allocation per frame
    cams = world.cameras;
    // Sequence numbers are unique, so the order is total and std::sort (no buffer) suffices.
    std::sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) {
        return a->Depth() != b->Depth() ? a->Depth() < b->Depth() : a->Sequence() < b->Sequence();
    });
    // The vector only grows, so each pass keeps its buffers. After three cameras and then one,
    // size is 3 but cameraCount is 1; entries past the count are stale.
    if (frame_.cameras.size() < cams.size()) frame_.cameras.resize(cams.size());
    frame_.cameraCount = cams.size();
    LightData light;
    light.ambient = RenderSettings::AmbientColor();
    light.color = Color::Black();
    // Only the first light counts. Without one the colour stays black and ambient alone is left.
    if (!world.lights.empty()) {
        Light* l = world.lights.front();
        Color c = l->GetColor();
        float k = l->Intensity();
        light.direction = l->Direction();
        light.color = {c.r * k, c.g * k, c.b * k, 1};
    }
    frame_.passes.clear();
    for (size_t i = 0; i < cams.size(); ++i) {
        BuildCamera(cams[i], frame_.cameras[i]);
        frame_.cameras[i].light = light;
        frame_.passes.push_back({PassRef::CameraKind, uint32_t(i), cams[i]->Depth()});
    }
    frame_.ui = &ui_;
    for (size_t i = 0; i < ui_.Layers().size(); ++i)
        frame_.passes.push_back({PassRef::LayerKind, uint32_t(i), float(ui_.Layers()[i].order)});
    // Camera depth and layer order are compared on one scale: cameras at -1 and 1 with a layer at
    // 0 give camera, layer, camera.
    std::sort(frame_.passes.begin(), frame_.passes.end(), [](const PassRef& a, const PassRef& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.kind != b.kind) return a.kind < b.kind;  // the world first, the UI over it
        return a.index < b.index;                      // as added: a total order, no buffer
    });

    PostProcessVolume* best = nullptr;
    // Volumes without a profile are ignored, and the strict comparison lets the earlier one win a
    // tie.
    for (PostProcessVolume* v : world.volumes)
        if (v->Profile() && (!best || v->Priority() > best->Priority())) best = v;
    frame_.post = best ? PostProcessProfile::Lerp({}, *best->Profile(), best->Weight())
                       : PostProcessProfile{};
    frame_.postActive = !(frame_.post == PostProcessProfile{});
    return frame_;
}

void RenderSystem::RenderPhase() {
    drewLast_ = false;
    // Frames nobody looks at are not built: headless runs pay nothing for drawing.
    if ((everyFrame_ || captureNext_) && target_.width > 0 && target_.height > 0) {
        BuildFrame();
        backend_->Execute(frame_, target_);
        drewLast_ = true;
        // Cleared only after drawing, so a capture asked for while the target has zero size stays
        // pending.
        captureNext_ = false;
    }
    // Runs for skipped frames too; otherwise 2D items added during the frame would pile up.
    ui_.Clear();
    frame_.ui = nullptr;
}

void RenderSystem::WarmUp() {
    if (!everyFrame_ || target_.width <= 0 || target_.height <= 0) return;
    BuildFrame();
    backend_->WarmUp(frame_, target_);
    // Without this, what the sources just added would appear a second time in the next frame.
    ui_.Clear();
    frame_.ui = nullptr;
}

namespace {
// Where the encoder's bytes go: the first failed write is kept, later ones are not tried.
struct PngSink {
    std::FILE* file;
    int error = 0;
    // The callback returns nothing to the encoder, so a failure is remembered here for WritePng to
    // check.
    static void Write(void* context, void* data, int size) {
        auto* s = static_cast<PngSink*>(context);
        if (s->error == 0 && std::fwrite(data, 1, size_t(size), s->file) != size_t(size))
            s->error = errno ? errno : EIO;
    }
};
}  // namespace

bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              std::string& error) {
    // Widened to size_t before multiplying, since 25000×25000×4 exceeds int.
    if (w <= 0 || h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4) {
        error = "no pixels to write";
        return false;
    }
    // stb's own file writer checks neither its writes nor the close, so a full disk gave a
    // cut-short file and a success: the bytes go through our own file, every step checked.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = fmt::format("cannot write the image {}: {}", path, std::strerror(errno));
        return false;
    }
    PngSink sink{f};
    bool encoded = stbi_write_png_to_func(&PngSink::Write, &sink, w, h, 4, rgba.data(), w * 4);
    if (sink.error == 0 && std::fflush(f) != 0) sink.error = errno;
    // fclose comes first in the condition so the file is closed even after an earlier error, which
    // is the one reported.
    if (std::fclose(f) != 0 && sink.error == 0) sink.error = errno;
    if (encoded && sink.error == 0) return true;
    error =
        fmt::format("cannot write the image {}: {}", path,
                    sink.error ? std::strerror(sink.error) : "the picture could not be encoded");
    // No half picture is left behind (a device such as /dev/full is not a file to remove).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

bool RenderSystem::SavePng(const std::string& path, std::string& error) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    if (!backend_->ReadPixels(px, w, h, error)) return false;
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    return WritePng(path, w, h, px, error);
}

}  // namespace wh
