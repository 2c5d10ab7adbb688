#pragma once
// The renderer: once per frame, in the runtime's render phase, it collects the enabled
// cameras, renderers, the main light, the winning post-processing volume and the 2D draw
// list into a FrameList and hands it to the backend (GL or null).
//
// Other modules draw in two ways: world components (MeshRenderer, SpriteRenderer,
// LineRenderer, Camera, Light, PostProcessVolume) on objects, and 2D items (the UI) added
// to UI() during the frame or by a source registered with AddSource2D, which the
// renderer calls while it builds the frame, after every other render-phase hook.
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace wh {

class Runtime;

class RenderSystem {
  public:
    /// Creates the one renderer with a backend (null when `backend` is nullptr).
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;
    /// The live renderer; asserts when none exists.
    static RenderSystem& Get();
    /// True while a renderer exists.
    static bool Exists();

    /// Adds the render-phase hook and the warm-up at every scene load; call once after every
    /// other module registered its hooks.
    void Install(Runtime& rt);
    /// The backend in use.
    RenderBackend& Backend() { return *backend_; }
    /// Replaces the backend (the window's GL context arrived); nullptr: the null backend.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    /// True when the backend draws pixels (then sprites and textures load their pixels).
    bool DrawsPixels() const { return backend_->DrawsPixels(); }

    /// Draw every frame (window, --render gl) or only frames asked for with CaptureNextFrame.
    void SetDrawEveryFrame(bool on) { everyFrame_ = on; }
    /// True when every frame is drawn.
    bool DrawEveryFrame() const { return everyFrame_; }
    /// Where frames go; a zero size (a minimised window) skips drawing, never fails.
    void SetTarget(RenderTarget t) { target_ = t; }
    /// The target of the next drawn frame.
    const RenderTarget& Target() const { return target_; }
    /// Draws the next built frame even when not drawing every frame (screenshots).
    void CaptureNextFrame() { captureNext_ = true; }
    /// True when the last render phase drew into the target.
    bool DrewLastFrame() const { return drewLast_; }

    /// The 2D list of this frame; cleared after the frame is drawn.
    DrawList2D& UI() { return ui_; }
    /// Adds a function that fills the 2D list while the frame is built; returns an id.
    int AddSource2D(std::function<void(DrawList2D&)> source);
    /// Removes a source added with AddSource2D.
    void RemoveSource2D(int id);

    /// Builds the frame from the scene (the render phase calls it; tests may too).
    const FrameList& BuildFrame();
    /// Builds and, when drawing is on or a capture is pending, draws the frame.
    void RenderPhase();
    /// When every frame is drawn: builds the current scene's frame and lets the backend
    /// prepare it unseen (textures, meshes, shader variants), so the scene's first frame does
    /// not pay for them. Runs at every scene load once installed; call it after a backend
    /// change too. Builds nothing when frames are not drawn (headless runs).
    void WarmUp();
    /// The last built frame.
    const FrameList& Frame() const { return frame_; }
    /// Frames built so far, warm-ups included (headless runs build none).
    int64_t BuiltFrames() const { return builtFrames_; }
    /// Draw calls and uploads of the last drawn frame.
    const FrameStats& Stats() const { return backend_->Stats(); }

    /// Writes the last drawn offscreen frame to a PNG (alpha opaque); false and `error`.
    bool SavePng(const std::string& path, std::string& error);

  private:
    void BuildCamera(Camera* cam, CameraPass& pass);
    std::unique_ptr<RenderBackend> backend_;
    FrameList frame_;
    std::vector<Camera*> cameras_;
    DrawList2D ui_;
    std::vector<std::pair<int, std::function<void(DrawList2D&)>>> sources_;
    int nextSource_ = 1;
    int64_t builtFrames_ = 0;
    RenderTarget target_{540, 960, true};
    bool everyFrame_ = false;
    bool captureNext_ = false;
    bool drewLast_ = false;
    int hookId_ = 0;
    int loadListenerId_ = 0;
    Runtime* runtime_ = nullptr;
};

/// Encodes RGBA8 pixels (top row first) as a PNG file; false and `error` when it cannot.
bool WritePng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace wh
