#pragma once
// Components that draw: mesh renderers, world sprites, line displays, cameras, the main
// light and post-processing volumes. They register with the render world while enabled;
// the renderer collects them once per frame in the render phase.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace wh {

/// Base of everything drawn in the world: a material (shared, or this renderer's own
/// instance once GetMaterial is called) and a layer that cameras select by mask.
class Renderer : public Component {
public:
    /// The material as shared with other renderers; changing it changes all of them.
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        ownMaterial_ = false;
    }
    /// This renderer's own material instance: the first call copies the shared material,
    /// so later changes affect this renderer only.
    Material& GetMaterial();
    /// Layer 0..31 (cameras draw the layers in their culling mask).
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }
    /// Among transparent draws, lower orders are drawn first.
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    uint64_t Sequence() const { return seq_; }
    /// What to draw this frame: mesh, material and model matrix; false when nothing.
    virtual bool GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) = 0;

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
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
        material_ = std::move(material);
    }
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
    bool GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) override;

private:
    std::shared_ptr<Mesh> mesh_;
};

/// A 2D sprite drawn in the world on the object's xy plane, centred on the object, sized
/// by the sprite's pixels per unit, tinted by a colour.
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite s);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    /// The unit quad every sprite display draws (scaled by the model matrix).
    static const std::shared_ptr<Mesh>& UnitQuad();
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
    LineRenderer();
    void SetPositions(std::vector<Vec3> points);
    const std::vector<Vec3>& Positions() const { return points_; }
    float Width() const { return width_; }
    void SetWidth(float w);
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    LineTextureMode TextureMode() const { return mode_; }
    void SetTextureMode(LineTextureMode m);
    /// The strip mesh, rebuilt when the points, width or colour changed (renderer only).
    const std::shared_ptr<Mesh>& StripMesh();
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
    float FieldOfView() const { return fov_; }
    /// Vertical field of view in degrees (1..179).
    void SetFieldOfView(float deg);
    bool Orthographic() const { return ortho_; }
    void SetOrthographic(bool on) { ortho_ = on; }
    /// Half the view height in world units (orthographic cameras).
    float OrthographicSize() const { return orthoSize_; }
    void SetOrthographicSize(float s) { if (IsFinite(s) && s > 0) orthoSize_ = s; }
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip);
    CameraClear ClearFlags() const { return clear_; }
    void SetClearFlags(CameraClear c) { clear_ = c; }
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    /// Cameras draw in increasing depth; 2D layers interleave by their sort order.
    float Depth() const { return depth_; }
    void SetDepth(float d) { if (IsFinite(d)) depth_ = d; }
    uint32_t CullingMask() const { return mask_; }
    void SetCullingMask(uint32_t m) { mask_ = m; }
    bool DrawsLayer(int layer) const { return (mask_ >> layer) & 1u; }

    /// View (world → GL eye space) and projection for the reference 9:16 aspect.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    /// A screen point (reference pixels, y down) to the world point on the plane z = `planeZ`
    /// under it; the camera's own position when the ray runs parallel to the plane.
    Vec3 ScreenToWorldPoint(Vec2 screen, float planeZ = 0) const;
    /// A world point to reference pixels (y down); z of the result is the depth along +z.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The first camera (lowest depth) that draws `layer`, or nullptr.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;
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
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Intensity() const { return intensity_; }
    void SetIntensity(float i) { if (IsFinite(i) && i >= 0) intensity_ = i; }
    /// The world direction the light travels in (unit length).
    Vec3 Direction() const;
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
    static void SetAmbientColor(Color c);
};

/// A post-processing profile: colour grading (tint, saturation, contrast, brightness) and
/// a vignette, applied as one full-screen pass.
struct PostProcessProfile {
    Color tint = Color::White();
    float saturation = 1;   ///< 0 grey .. 1 unchanged .. >1 vivid
    float contrast = 1;     ///< 1 unchanged
    float brightness = 1;   ///< colour multiplier
    float vignetteIntensity = 0;   ///< 0..1
    float vignetteSmoothness = 0.5f;  ///< 0 hard .. 1 soft
    Color vignetteColor = Color::Black();
    bool operator==(const PostProcessProfile&) const = default;
    /// `a` blended towards `b` by t (0..1).
    static PostProcessProfile Lerp(const PostProcessProfile& a, const PostProcessProfile& b, float t);
};

/// Applies a profile to the whole screen while enabled; the volume with the highest
/// priority wins, blended from the neutral profile by its weight.
class PostProcessVolume : public Component {
public:
    const std::shared_ptr<PostProcessProfile>& Profile() const { return profile_; }
    void SetProfile(std::shared_ptr<PostProcessProfile> p) { profile_ = std::move(p); }
    float Weight() const { return weight_; }
    void SetWeight(float w) { weight_ = Clamp01(IsFinite(w) ? w : weight_); }
    float Priority() const { return priority_; }
    void SetPriority(float p) { if (IsFinite(p)) priority_ = p; }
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
