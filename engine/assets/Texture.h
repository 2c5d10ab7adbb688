#pragma once
// Textures and sprites: RGBA8 pixels on the CPU side (kept for the null backend and for
// re-uploads), their size, a nine-slice border and the backend's id.
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

/// Nine-slice border in pixels of the source image: left, bottom, right, top.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    constexpr bool operator==(const SliceBorder&) const = default;
    /// True when no side has a border.
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

enum class TextureWrap { Clamp, Repeat };

/// A rectangle of a texture's pixels, x and y from the top-left corner.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    /// True when it covers no pixel.
    bool Empty() const { return w <= 0 || h <= 0; }
    /// The smallest rectangle holding both (an empty one adds nothing).
    PixelRect Union(const PixelRect& o) const;
};

/// Pixels that arrive after their texture was made: a PNG still being rasterised or decoded
/// off the main thread. The texture asks for them the first time anything reads its pixels.
class PendingPixels {
  public:
    virtual ~PendingPixels() = default;
    /// Blocks until the pixels are there: true with `rgba` holding w×h RGBA8 pixels of the
    /// texture's size, or false when they never come (the reason is logged). Main thread.
    virtual bool Take(int w, int h, std::vector<uint8_t>& rgba) = 0;
};

class Texture {
  public:
    /// An empty texture (0×0); use the factories.
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads a PNG file into RGBA8 pixels; nullptr and `error` naming the file when it fails.
    static std::shared_ptr<Texture> LoadPng(const std::string& path, std::string& error);
    /// Makes a texture from `w`×`h` RGBA8 pixels (row 0 at the top); copies `rgba` when given.
    static std::shared_ptr<Texture> FromPixels(int w, int h, const uint8_t* rgba = nullptr);
    /// A texture that knows only its size (headless runs that never draw need no pixels).
    static std::shared_ptr<Texture> SizeOnly(int w, int h, std::string source);
    /// A texture of a known size whose pixels come from `pending` when first read; when they
    /// never come it stays size-only.
    static std::shared_ptr<Texture> Deferred(int w, int h, std::string source,
                                             std::shared_ptr<PendingPixels> pending);
    /// Decodes a PNG file into RGBA8 pixels; false and `error` naming the file when it fails.
    /// Safe on any thread.
    static bool DecodePng(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba,
                          std::string& error);
    /// The shared 1×1 white texture used where a material names no texture.
    static const std::shared_ptr<Texture>& White();

    /// Size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Where the pixels came from (the SVG or PNG path), for messages.
    const std::string& Source() const { return source_; }
    /// Names where the pixels came from.
    void SetSource(std::string s) { source_ = std::move(s); }
    /// False for size-only textures. Waits for deferred pixels.
    bool HasPixels() const {
        Settle();
        return !pixels_.empty();
    }
    /// True while deferred pixels have not been asked for yet.
    bool PixelsPending() const { return pending_ != nullptr; }
    /// RGBA8, row 0 at the top. Waits for deferred pixels.
    const std::vector<uint8_t>& Pixels() const {
        Settle();
        return pixels_;
    }
    /// Writable pixels; call MarkDirty() after changing them so the backend re-uploads.
    std::vector<uint8_t>& MutablePixels() {
        Settle();
        return pixels_;
    }
    /// Asks backends to upload all the pixels again.
    void MarkDirty() { MarkDirty({0, 0, width_, height_}); }
    /// Asks backends to upload again only `r` (clipped to the image), with whatever else
    /// changed since their last upload (a glyph added to an atlas).
    void MarkDirty(PixelRect r);
    /// The pixels changed since a backend last uploaded them: all of them for a new texture,
    /// none after ClearDirty (then only settings changed, if the version did).
    const PixelRect& DirtyRect() const {
        Settle();
        return dirty_;
    }
    /// Backends call it once they have uploaded DirtyRect().
    void ClearDirty() { dirty_ = {}; }
    /// Bumped by every change.
    uint32_t Version() const { return version_; }
    /// Clamp or repeat at the edges.
    TextureWrap Wrap() const { return wrap_; }
    /// Sets the wrap mode.
    void SetWrap(TextureWrap w) {
        wrap_ = w;
        ++version_;
    }
    /// Linear (true) or nearest filtering.
    bool Linear() const { return linear_; }
    /// Sets the filtering.
    void SetLinear(bool on) {
        linear_ = on;
        ++version_;
    }
    /// Whether backends keep smaller copies for draws far away (default on).
    bool Mipmaps() const { return mipmaps_; }
    /// Off for images always drawn near their own size (a glyph atlas): uploads of a changed
    /// part then cost only that part. Set before the first draw.
    void SetMipmaps(bool on) {
        mipmaps_ = on;
        MarkDirty();
    }

    /// Backend slot (0: not uploaded); only backends touch it.
    uint32_t gpuId = 0;
    uint32_t gpuVersion = 0;

  private:
    void Settle() const {
        if (pending_) TakePending();
    }
    void TakePending() const;
    int width_ = 0, height_ = 0;
    std::string source_;
    // Filled from `pending_` on first use: reading pixels is logically const.
    mutable std::vector<uint8_t> pixels_;
    mutable std::shared_ptr<PendingPixels> pending_;
    mutable uint32_t version_ = 1;  // bumped when deferred pixels arrive
    mutable PixelRect dirty_;       // the whole image when deferred pixels arrive
    TextureWrap wrap_ = TextureWrap::Repeat;
    bool linear_ = true;
    bool mipmaps_ = true;
};

/// A sprite: a texture, its size in pixels, a nine-slice border and how many pixels make
/// one world unit when it is drawn in the world.
struct Sprite {
    std::shared_ptr<Texture> texture;
    std::string name;             ///< the SVG path it was made from, relative to the content folder
    float width = 0, height = 0;  ///< pixels
    SliceBorder border;
    float pixelsPerUnit = 100;
    /// Size in world units when drawn by a sprite display.
    Vec2 WorldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

/// Ids of GPU objects whose owners went away; the active backend frees them at its next frame.
struct GpuReleaseQueue {
    /// Queues a texture (kind 0) or mesh (kind 1) slot for release; callable any time.
    static void Push(int kind, uint32_t id);
    /// Takes every queued id of `kind` (backends only).
    static std::vector<uint32_t> Take(int kind);
};

}  // namespace wh
