/*
 * Keeps RGBA8 pixels on the CPU and tracks which part a backend still has to upload. The factories
 * fill in the size and either the pixels, a pending source or nothing; the first read of a pending
 * texture goes through TakePending, which may block. Changes bump a version and grow one dirty
 * rectangle until the backend clears it. A destroyed texture only queues its GPU id, and the
 * backend collects the queued ids later with Take.
 */
#include "engine/assets/Texture.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WARNINGS
#include <stb/stb_image.h>

namespace wh {
namespace {
// Never destroyed: textures held by other statics may die after it at exit.
struct ReleaseLists {
    std::mutex mutex;
    std::vector<uint32_t> ids[2];
};
ReleaseLists& Lists() {
    static auto* lists = new ReleaseLists();
    return *lists;
}
}  // namespace

void GpuReleaseQueue::Push(int kind, uint32_t id) {
    // Zero means the texture was never uploaded, so there is no slot to free.
    if (id == 0) return;
    auto& l = Lists();
    std::lock_guard lock(l.mutex);
    // The mask keeps the index within the two lists: even kinds use list 0, odd kinds list 1.
    l.ids[kind & 1].push_back(id);
}

std::vector<uint32_t> GpuReleaseQueue::Take(int kind) {
    auto& l = Lists();
    std::lock_guard lock(l.mutex);
    // Swapping in an empty list hands each id out once and lets the caller free them without
    // holding the lock.
    return std::exchange(l.ids[kind & 1], {});
}

PixelRect PixelRect::Union(const PixelRect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    // Works on corners, so gaps are covered too: {0,0,2,2} with {3,1,2,2} gives {0,0,5,3}.
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Texture::MarkDirty(PixelRect r) {
    ++version_;
    int x0 = std::clamp(r.x, 0, width_), y0 = std::clamp(r.y, 0, height_);
    // The far edge is clamped separately, so a part outside the image shrinks the rectangle: x -2
    // with w 5 becomes x 0 with w 3.
    int x1 = std::clamp(r.x + std::max(r.w, 0), 0, width_);
    int y1 = std::clamp(r.y + std::max(r.h, 0), 0, height_);
    dirty_ = dirty_.Union({x0, y0, x1 - x0, y1 - y0});
}

Texture::~Texture() {
    GpuReleaseQueue::Push(0, gpuId);
}

bool Texture::DecodePng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba,
                        std::string& error) {
    int n = 0;
    // The 4 asks for four channels whatever the file holds; n receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        error = "cannot read the image " + path + ": " +
                (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return false;
    }
    // Widened before multiplying, so a large image does not overflow int.
    rgba.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return true;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!DecodePng(path, w, h, rgba, error)) return nullptr;
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->pixels_ = std::move(rgba);
    t->source_ = path;
    return t;
}

std::shared_ptr<Texture> Texture::Deferred(int w, int h, std::string source,
                                           std::shared_ptr<PendingPixels> pending) {
    auto t = SizeOnly(w, h, std::move(source));
    t->pending_ = std::move(pending);
    return t;
}

void Texture::TakePending() const {
    // Detached before the call, so a read made during Take does not come back here, and a failed
    // source is not asked again.
    auto pending = std::move(pending_);
    pending_ = nullptr;
    std::vector<uint8_t> rgba;
    if (pending->Take(width_, height_, rgba) &&
        rgba.size() == size_t(width_) * size_t(height_) * 4) {
        pixels_ = std::move(rgba);
        ++version_;
        dirty_ = {0, 0, width_, height_};  // none of them reached a backend yet
    }
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, const uint8_t* rgba) {
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->pixels_.assign(size_t(w) * size_t(h) * 4, 0);
    // Without a source the pixels stay zero, which is transparent black.
    if (rgba) std::memcpy(t->pixels_.data(), rgba, t->pixels_.size());
    t->dirty_ = {0, 0, w, h};  // nothing uploaded yet
    return t;
}

std::shared_ptr<Texture> Texture::SizeOnly(int w, int h, std::string source) {
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->source_ = std::move(source);
    return t;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        const uint8_t px[4] = {255, 255, 255, 255};
        auto t = FromPixels(1, 1, px);
        t->source_ = "white";
        return t;
    }();
    return white;
}

}  // namespace wh
