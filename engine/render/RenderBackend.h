#pragma once
// What a frame is once built (backend-independent), and the interface every backend
// implements: the GL 3.3 core backend draws it; the null backend keeps the state and
// counts what GL would have drawn.
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderComponents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wh {

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    float distance = 0;  ///< along the camera's view, for sorting
    int sortingOrder = 0;
    uint64_t seq = 0;
};

struct LightData {
    Vec3 direction{0, 0, 1};
    Color color = Color::White();  ///< colour × intensity
    Color ambient = Color::Black();
};

struct CameraPass {
    Mat4 view, projection;
    Vec3 position;
    CameraClear clear = CameraClear::SolidColor;
    Color background;
    float depth = 0;
    LightData light;
    std::vector<DrawItem> opaque;       ///< sorted by shader and material
    std::vector<DrawItem> transparent;  ///< sorted by order, then back to front
};

/// One step of the frame: a camera pass or a 2D layer, drawn in increasing order.
struct PassRef {
    enum Kind : uint8_t { CameraKind, LayerKind } kind;
    uint32_t index;
    float order;
};

struct FrameList {
    /// 2D layers with this sort order or above are drawn after post-processing (the
    /// overlay canvas and ads); everything below goes through it.
    static constexpr int POST_PROCESS_CUTOFF = 1000;
    std::vector<CameraPass> cameras;  ///< the first cameraCount entries are this frame's
    size_t cameraCount = 0;
    const DrawList2D* ui = nullptr;
    std::vector<PassRef> passes;
    bool postActive = false;
    PostProcessProfile post;
    /// Draw calls this frame will cost (meshes, 2D batches, the post pass).
    int DrawCalls() const;
};

/// Where a frame goes: the window's framebuffer or an offscreen image, in pixels.
struct RenderTarget {
    int width = 0, height = 0;
    bool offscreen = true;  ///< false: the current window's default framebuffer
};

struct FrameStats {
    int drawCalls = 0;
    int cameraPasses = 0;
    int batches2D = 0;
    int textureUploads = 0;    ///< so far: uploads of new or changed textures
    int64_t texelUploads = 0;  ///< so far: pixels those uploads sent
    int meshUploads = 0;       ///< so far
    int levelUploads = 0;      ///< so far: textures whose mip levels were made (a world draw)
    int64_t frames = 0;        ///< frames executed so far (warm-ups not counted)
    int64_t warmUps = 0;       ///< warm-ups run so far (see RenderBackend::WarmUp)
    /// Draws of the last frame that used a shader in a pipeline state for the first time
    /// (each may make the driver compile a variant): 0 once warmed up.
    int firstDraws = 0;
    /// Draw calls of the last warm-up: one for each shader state its frame met first.
    int warmUpDraws = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    /// "null" or "gl".
    virtual const char* Name() const = 0;
    /// True when Execute produces pixels (textures then need theirs loaded).
    virtual bool DrawsPixels() const = 0;
    /// Draws (or, null: accounts for) a built frame into `target`.
    virtual void Execute(const FrameList& frame, const RenderTarget& target) = 0;
    /// The last offscreen frame as RGBA8, top row first; false and `error` when unavailable.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) = 0;
    /// Prepares the shader variants `frame` needs without showing it: of its draws, only the
    /// first of each shader in each pipeline state not drawn yet runs, where nobody sees it,
    /// so a newly loaded scene's first frame compiles no shader variant (and the frame is not
    /// drawn twice). Leaves the last frame and ReadPixels as they were.
    virtual void WarmUp(const FrameList& frame, const RenderTarget& target) = 0;
    /// Counts of the last executed frame.
    const FrameStats& Stats() const { return stats_; }

  protected:
    FrameStats stats_;
};

/// Keeps every texture and mesh slot and counts draws; draws nothing.
class NullBackend : public RenderBackend {
  public:
    const char* Name() const override { return "null"; }
    bool DrawsPixels() const override { return false; }
    void Execute(const FrameList& frame, const RenderTarget& target) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) override;
    void WarmUp(const FrameList& frame, const RenderTarget& target) override;
    /// Slots handed out so far (tests: a texture used twice is uploaded once).
    uint32_t TextureSlots() const { return nextTexture_ - 1; }
    /// Mesh slots handed out so far.
    uint32_t MeshSlots() const { return nextMesh_ - 1; }
    /// The target of the last executed frame.
    const RenderTarget& LastTarget() const { return last_; }

  private:
    void Touch(const Texture* t);
    void Touch(const Mesh* m);
    void TouchAll(const FrameList& f);
    uint32_t nextTexture_ = 1, nextMesh_ = 1;
    RenderTarget last_;
};

/// Sorts draws of a pass: opaque by shader then material, transparent by sorting order
/// then far to near, ties by the order renderers were enabled. Distances must be finite.
/// Allocates nothing.
void SortPass(CameraPass& pass);

}  // namespace wh
