#pragma once
// Components that draw: mesh renderers, world sprites, line displays, cameras, the main
// light and post-processing volumes. They register with the render world while enabled;
// the renderer collects them once per frame in the render phase.
#include "engine/assets/Texture.h"
#include "engine/core/CameraView.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wh {

/// Base of everything drawn in the world: a material (shared, or this renderer's own
/// instance once GetMaterial is called) and a layer that cameras select by mask.
class Renderer : public Component {
  public:
    /// The material as shared with other renderers; changing it changes all of them.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    /// Uses `m` (shared) from now on; a previous own instance is dropped.
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownMaterial_ = false;
    }
    /// This renderer's own material instance: the first call copies the shared material,
    /// so later changes affect this renderer only.
    Material& GetMaterial();
    /// Layer 0..31 (cameras draw the layers in their culling mask).
    int Layer() const { return layer_; }
    /// Sets the layer, clamped to 0..31.
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    /// Among transparent draws, lower orders are drawn first.
    int SortingOrder() const { return sortingOrder_; }
    /// Sets the transparent draw order.
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    /// Order in which renderers were enabled (ties in sorting).
    uint64_t Sequence() const { return seq_; }
    /// What to draw this frame: mesh, material and model matrix; false when nothing.
    virtual bool GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) = 0;

    /// Registers with the render world (and leaves it on disable).
    void OnEnable() override;
    void OnDisable() override;

  protected:
    std::shared_ptr<Material> material_;
    bool ownMaterial_ = false;
    int layer_ = 0;
    int sortingOrder_ = 0;
    uint64_t seq_ = 0;
};

/// Draws a mesh with its material at the object's transform.
class MeshRenderer : public Renderer {
  public:
    /// A renderer with no mesh or material yet (draws nothing).
    MeshRenderer() = default;
    /// Draws `mesh` with the shared `material`.
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)) {
        material_ = std::move(material);
    }
    /// The mesh drawn (shared, may be nullptr).
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    /// Replaces the mesh.
    void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    /// The mesh at the object's world matrix.
    bool GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) override;

  private:
    std::shared_ptr<Mesh> mesh_;
};

/// A 2D sprite drawn in the world on the object's xy plane, centred on the object, sized
/// by the sprite's pixels per unit, tinted by a colour.
class SpriteRenderer : public Renderer {
  public:
    /// A sprite display with its own transparent sprite material.
    SpriteRenderer();
    /// The sprite shown.
    const Sprite& GetSprite() const { return sprite_; }
    /// Shows `s` (its texture becomes "_MainTex").
    void SetSprite(Sprite s);
    /// The tint colour.
    Color GetColor() const { return color_; }
    /// Sets the tint (the material's main colour).
    void SetColor(Color c);
    /// The unit quad every sprite display draws (scaled by the model matrix).
    static const std::shared_ptr<Mesh>& UnitQuad();
    /// The unit quad scaled to the sprite's world size.
    bool GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) override;

  private:
    Sprite sprite_;
    Color color_ = Color::White();
};

enum class LineTextureMode { Stretch, Tile };

/// A polyline of world points drawn as a flat strip of constant width in the xy plane
/// with a textured material (its "_MainTex" offset can scroll).
class LineRenderer : public Renderer {
  public:
    /// A line display with its own transparent line material.
    LineRenderer();
    /// Sets the world points (non-finite ones are dropped); fewer than two draw nothing.
    void SetPositions(std::vector<Vec3> points);
    /// The world points.
    const std::vector<Vec3>& Positions() const { return points_; }
    /// Strip width in world units.
    float Width() const { return width_; }
    /// Sets the width; negative or non-finite is ignored.
    void SetWidth(float w);
    /// The vertex colour of the strip.
    Color GetColor() const { return color_; }
    /// Sets the vertex colour.
    void SetColor(Color c);
    /// How u runs along the line.
    LineTextureMode TextureMode() const { return mode_; }
    /// Tile: one texture repeat per width of length; Stretch: once over the whole line.
    void SetTextureMode(LineTextureMode m);
    /// The strip mesh, rebuilt when the points, width or colour changed (renderer only).
    const std::shared_ptr<Mesh>& StripMesh();
    /// The strip in world space.
    bool GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) override;

  private:
    std::vector<Vec3> points_;
    float width_ = 0.1f;
    Color color_ = Color::White();
    LineTextureMode mode_ = LineTextureMode::Tile;
    std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
    bool dirty_ = true;
};

enum class CameraClear { SolidColor, DepthOnly, Nothing };

/// A camera looking along its object's +z (on negative z looking at the plane z = 0 by
/// default), perspective or orthographic, drawing the layers of its culling mask.
class Camera : public Component {
  public:
    /// Vertical field of view in degrees.
    float FieldOfView() const { return fov_; }
    /// Vertical field of view in degrees (1..179).
    void SetFieldOfView(float deg);
    /// True for an orthographic camera.
    bool Orthographic() const { return ortho_; }
    /// Switches between perspective and orthographic.
    void SetOrthographic(bool on) { ortho_ = on; }
    /// Half the view height in world units (orthographic cameras).
    float OrthographicSize() const { return orthoSize_; }
    /// Sets the half height; non-positive or non-finite is ignored.
    void SetOrthographicSize(float s) {
        if (IsFinite(s) && s > 0) orthoSize_ = s;
    }
    /// Near plane distance in world units.
    float NearClip() const { return near_; }
    /// Far plane distance in world units.
    float FarClip() const { return far_; }
    /// Sets both planes; ignored unless 0 < near < far.
    void SetClipPlanes(float nearClip, float farClip);
    /// What the camera clears before drawing.
    CameraClear ClearFlags() const { return clear_; }
    /// Sets what the camera clears.
    void SetClearFlags(CameraClear c) { clear_ = c; }
    /// Clear colour (SolidColor).
    Color BackgroundColor() const { return background_; }
    /// Sets the clear colour.
    void SetBackgroundColor(Color c) { background_ = c; }
    /// Cameras draw in increasing depth; 2D layers interleave by their sort order.
    float Depth() const { return depth_; }
    /// Sets the depth; non-finite is ignored.
    void SetDepth(float d) {
        if (IsFinite(d)) depth_ = d;
    }
    /// Bit per layer the camera draws.
    uint32_t CullingMask() const { return mask_; }
    /// Sets the layers drawn (1u << layer each).
    void SetCullingMask(uint32_t m) { mask_ = m; }
    /// True when `layer` is in the mask.
    bool DrawsLayer(int layer) const { return (mask_ >> layer) & 1u; }

    /// The camera's geometry (pose and lens) for screen ↔ world conversions.
    CameraView View() const;
    /// View (world → GL eye space) and projection for the reference 9:16 aspect.
    Mat4 ViewMatrix() const;
    /// GL clip-space projection for the 9:16 reference aspect.
    Mat4 ProjectionMatrix() const;
    /// A screen point (reference pixels, y down) to the world point on the plane z = `planeZ`
    /// under it; the camera's own position when the ray runs parallel to the plane.
    Vec3 ScreenToWorldPoint(Vec2 screen, float planeZ = 0) const;
    /// A world point to reference pixels (y down); z of the result is the depth along +z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The first camera (lowest depth) that draws `layer`, or nullptr.
    static Camera* Main();

    /// Registers with the render world (and leaves it on disable).
    void OnEnable() override;
    void OnDisable() override;
    /// Order in which cameras were enabled (ties at equal depth).
    uint64_t Sequence() const { return seq_; }

  private:
    float fov_ = 60;
    bool ortho_ = false;
    float orthoSize_ = 5;
    float near_ = 0.3f, far_ = 1000;
    CameraClear clear_ = CameraClear::SolidColor;
    Color background_{0.1f, 0.1f, 0.15f, 1};
    float depth_ = 0;
    uint32_t mask_ = 0xFFFFFFFFu;
    uint64_t seq_ = 0;
};

/// The scene's main directional light: it shines along its object's +z.
class Light : public Component {
  public:
    /// The light's colour.
    Color GetColor() const { return color_; }
    /// Sets the light's colour.
    void SetColor(Color c) { color_ = c; }
    /// Multiplier of the colour.
    float Intensity() const { return intensity_; }
    /// Sets the intensity; negative or non-finite is ignored.
    void SetIntensity(float i) {
        if (IsFinite(i) && i >= 0) intensity_ = i;
    }
    /// The world direction the light travels in (unit length).
    Vec3 Direction() const;
    /// The first enabled light is the main light.
    void OnEnable() override;
    void OnDisable() override;

  private:
    Color color_ = Color::White();
    float intensity_ = 1;
};

/// Ambient colour and other scene-wide render settings.
struct RenderSettings {
    /// Ambient light added to every lit surface; a skin sets it when the scene starts.
    static Color AmbientColor();
    /// Sets the ambient colour.
    static void SetAmbientColor(Color c);
};

/// A post-processing profile: colour grading (tint, saturation, contrast, brightness) and
/// a vignette, applied as one full-screen pass.
struct PostProcessProfile {
    Color tint = Color::White();
    float saturation = 1;             ///< 0 grey .. 1 unchanged .. >1 vivid
    float contrast = 1;               ///< 1 unchanged
    float brightness = 0;             ///< added after the grade, -1..1 (0 unchanged)
    float vignetteIntensity = 0;      ///< 0..1
    float vignetteSmoothness = 0.5f;  ///< 0 hard .. 1 soft
    Color vignetteColor = Color::Black();
    bool operator==(const PostProcessProfile&) const = default;
    /// `a` blended towards `b` by t (0..1).
    static PostProcessProfile Lerp(const PostProcessProfile& a, const PostProcessProfile& b,
                                   float t);
};

/// Applies a profile to the whole screen while enabled; the volume with the highest
/// priority wins, blended from the neutral profile by its weight.
class PostProcessVolume : public Component {
  public:
    /// The profile applied (shared; nullptr: none).
    const std::shared_ptr<PostProcessProfile>& Profile() const { return profile_; }
    /// Sets the profile (a skin's).
    void SetProfile(std::shared_ptr<PostProcessProfile> p) { profile_ = std::move(p); }
    /// How much of the profile applies, 0..1.
    float Weight() const { return weight_; }
    /// Sets the weight, clamped; non-finite is ignored.
    void SetWeight(float w) { weight_ = Clamp01(IsFinite(w) ? w : weight_); }
    /// Higher priority volumes win.
    float Priority() const { return priority_; }
    /// Sets the priority; non-finite is ignored.
    void SetPriority(float p) {
        if (IsFinite(p)) priority_ = p;
    }
    /// Registers with the render world (and leaves it on disable).
    void OnEnable() override;
    void OnDisable() override;

  private:
    std::shared_ptr<PostProcessProfile> profile_;
    float weight_ = 1;
    float priority_ = 0;
};

/// The enabled drawing components, in the order they were enabled.
struct RenderWorld {
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<PostProcessVolume*> volumes;
    uint64_t nextSeq = 1;
    /// The process-wide registry (components add themselves while enabled).
    static RenderWorld& Get();
};

}  // namespace wh
