/*
 * Turns component state into what a frame needs: mesh, material and matrix from renderers,
 * matrices from cameras, a direction from lights. Components enter the lists of the one
 * RenderWorld in OnEnable and leave them in OnDisable. Those lists hold raw pointers, so a
 * component must be disabled before it is destroyed. GetDraw likewise lends out raw pointers, good
 * only while the renderer keeps that mesh and material. Sprites and lines start with a material of
 * their own, and lines rebuild their strip lazily when drawn.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Object.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {
// Erasing shifts the later entries down and so keeps the enabling order, which Camera::Main relies
// on for ties. A pointer that is not in the list is ignored.
template <class T>
void Remove(std::vector<T*>& v, T* p) {
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) v.erase(it);
}
Color g_ambient{0.35f, 0.35f, 0.4f, 1};
// The projection uses this fixed ratio whatever the window's shape; Letterbox makes up the
// difference with bars.
constexpr float ASPECT = Screen::REFERENCE_WIDTH / Screen::REFERENCE_HEIGHT;
}  // namespace

RenderWorld& RenderWorld::Get() {
    static RenderWorld w;
    return w;
}

Color RenderSettings::AmbientColor() {
    return g_ambient;
}
void RenderSettings::SetAmbientColor(Color c) {
    g_ambient = c;
}

// ---- Renderer ----

Material& Renderer::GetMaterial() {
    // The flag makes the copy happen once; SetSharedMaterial clears it, so the next call copies
    // again. With no material at all a default one is made. Don't keep the reference past
    // SetSharedMaterial, which lets go of this instance.
    if (!ownMaterial_) {
        material_ =
            material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        ownMaterial_ = true;
    }
    return *material_;
}

void Renderer::OnEnable() {
    auto& w = RenderWorld::Get();
    // A fresh number is taken at each enable, so a renderer switched off and on again moves behind
    // the others in sorting ties.
    seq_ = w.nextSeq++;
    w.renderers.push_back(this);
}

void Renderer::OnDisable() {
    Remove(RenderWorld::Get().renderers, static_cast<Renderer*>(this));
}

bool MeshRenderer::GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) {
    if (!mesh_ || !material_ || mesh_->Indices().empty()) return false;
    mesh = mesh_.get();
    material = material_.get();
    model = GetObject()->WorldMatrix();
    return true;
}

// ---- SpriteRenderer ----

bool SpriteRenderer::GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) {
    if (!sprite_.texture || sprite_.width <= 0 || sprite_.height <= 0) return false;
    Vec2 size = sprite_.WorldSize();
    mesh = UnitQuad().get();
    material = material_.get();
    // The size is applied to the unit quad first, then the object's transform: for a 2×0.5 sprite
    // the corner (0.5, 0.5) becomes (1, 0.25) before the object moves it.
    model = GetObject()->WorldMatrix() * Mat4::TRS({0, 0, 0}, {}, {size.x, size.y, 1});
    return true;
}

SpriteRenderer::SpriteRenderer() {
    material_ = std::make_shared<Material>(ShaderKind::Sprite);
    material_->SetQueue(RenderQueue::Transparent);
    // Marks the fresh material as this renderer's own, so GetMaterial returns it without another
    // copy.
    ownMaterial_ = true;
}

void SpriteRenderer::SetSprite(Sprite s) {
    sprite_ = std::move(s);
    // Going through GetMaterial keeps the change private even after SetSharedMaterial. The texture
    // is read from sprite_ because s has been moved from.
    GetMaterial().SetTexture("_MainTex", sprite_.texture);
}

void SpriteRenderer::SetColor(Color c) {
    color_ = c;
    GetMaterial().SetMainColor(c);
}

const std::shared_ptr<Mesh>& SpriteRenderer::UnitQuad() {
    static const std::shared_ptr<Mesh> quad = Mesh::Quad(1, 1);
    return quad;
}

// ---- LineRenderer ----

LineRenderer::LineRenderer() {
    material_ = std::make_shared<Material>(ShaderKind::Line);
    material_->SetQueue(RenderQueue::Transparent);
    ownMaterial_ = true;
}

void LineRenderer::SetPositions(std::vector<Vec3> points) {
    // One NaN point would spread through the summed lengths into the u of other points.
    std::erase_if(points, [](Vec3 p) { return !IsFinite(p); });
    points_ = std::move(points);
    dirty_ = true;
}

void LineRenderer::SetWidth(float w) {
    if (!IsFinite(w) || w < 0) return;
    width_ = w;
    dirty_ = true;
}

void LineRenderer::SetColor(Color c) {
    color_ = c;
    // The colour is stored in the strip's vertices, not in the material, so a change needs a
    // rebuild.
    dirty_ = true;
}

void LineRenderer::SetTextureMode(LineTextureMode m) {
    mode_ = m;
    dirty_ = true;
}

const std::shared_ptr<Mesh>& LineRenderer::StripMesh() {
    if (!dirty_) return mesh_;
    // Fewer than two points still reach Set with empty arrays, which removes the old strip and
    // makes GetDraw return false.
    dirty_ = false;
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    size_t n = points_.size();
    if (n >= 2) {
        float total = 0;
        // Stretch divides by the full length, so it must be known before the first vertex is made.
        for (size_t i = 1; i < n; ++i) total += (points_[i] - points_[i - 1]).Length();
        float dist = 0, hw = width_ / 2;
        for (size_t i = 0; i < n; ++i) {
            if (i > 0) dist += (points_[i] - points_[i - 1]).Length();
            // The strip's side at a joint follows the mean of the neighbouring segments.
            Vec2 a = (points_[i] - points_[i > 0 ? i - 1 : i]).XY().Normalized();
            // At either end the missing neighbour is replaced by the point itself, so that side
            // adds no direction and the other segment decides.
            Vec2 b = (points_[i + 1 < n ? i + 1 : i] - points_[i]).XY().Normalized();
            Vec2 d = (a + b).Normalized();
            // When the line doubles straight back, a and b cancel out; the outgoing direction is
            // used then, or the incoming one if there is no outgoing.
            if (d == Vec2{}) d = b == Vec2{} ? a : b;
            Vec2 side{-d.y, d.x};
            // With width 0.1, a point 0.25 along the line gets u = 2.5 in Tile mode. In Stretch
            // mode a point 1 along a line of length 4 gets 0.25. Zero width or length gives 0
            // instead of a division by zero.
            float u = mode_ == LineTextureMode::Tile ? (width_ > 0 ? dist / width_ : 0)
                                                     : (total > 0 ? dist / total : 0);
            Vec3 p = points_[i];
            v.push_back({p + Vec3(side * hw, 0), {0, 0, -1}, {u, 0}, color_});
            v.push_back({p - Vec3(side * hw, 0), {0, 0, -1}, {u, 1}, color_});
            if (i > 0) {
                // Point i owns vertices 2i and 2i + 1. For i = 1, k is 2 and the triangles are 0,
                // 1, 2 and 1, 3, 2, wound the same way as Mesh::Quad.
                uint32_t k = uint32_t(2 * i);
                idx.insert(idx.end(), {k - 2, k - 1, k, k - 1, k + 1, k});
            }
        }
    }
    mesh_->Set(std::move(v), std::move(idx));
    return mesh_;
}

bool LineRenderer::GetDraw(const Mesh*& mesh, const Material*& material, Mat4& model) {
    if (!material_ || StripMesh()->Indices().empty()) return false;
    mesh = mesh_.get();
    material = material_.get();
    model = Mat4::Identity();  // the points are world positions
    return true;
}

// ---- Camera ----

void Camera::SetFieldOfView(float deg) {
    // The limits keep the tangent in ProjectionMatrix usable: at 0 degrees it would be a zero
    // divisor, and towards 180 it grows without bound.
    if (IsFinite(deg)) fov_ = std::clamp(deg, 1.0f, 179.0f);
}

void Camera::SetClipPlanes(float n, float f) {
    // Equal planes would make f - n zero in both projections. A bad pair leaves both old values in
    // place.
    if (!IsFinite(n) || !IsFinite(f) || n <= 0 || f <= n) return;
    near_ = n;
    far_ = f;
}

Mat4 Camera::ViewMatrix() const {
    const Object* o = GetObject();
    // Only rotation and position are used, so scaling the camera's object does not change the
    // view.
    Quat r = o->WorldRotation().Inverse();
    Vec3 p = o->WorldPosition();
    // Our cameras look along +z; GL's eye space looks along -z: flip z after the inverse pose.
    Mat4 inv = Mat4::TRS({0, 0, 0}, r, {1, 1, 1}) * Mat4::TRS(-p, {}, {1, 1, 1});
    // A point 5 units ahead of the camera has z = 5 after the inverse pose and -5 after the flip.
    Mat4 flip = Mat4::TRS({0, 0, 0}, {}, {1, 1, -1});
    return flip * inv;
}

Mat4 Camera::ProjectionMatrix() const {
    Mat4 m;
    for (float& x : m.m) x = 0;
    float n = near_, f = far_;
    if (ortho_) {
        // The size is half the height: with 5, y = 5 lands on the clip edge 1. Depth maps z = -n
        // to -1 and z = -f to 1.
        float t = orthoSize_, r = orthoSize_ * ASPECT;
        m.m[0] = 1 / r;
        m.m[5] = 1 / t;
        m.m[10] = -2 / (f - n);
        m.m[14] = -(f + n) / (f - n);
        m.m[15] = 1;
        return m;
    }
    // For 60 degrees t is about 0.577, so m[5] is about 1.732.
    float t = std::tan(fov_ * DEG2RAD / 2);
    m.m[0] = 1 / (t * ASPECT);
    m.m[5] = 1 / t;
    m.m[10] = -(f + n) / (f - n);
    // Makes w equal to -z, the distance ahead of the camera, so the later division by w shrinks
    // far things.
    m.m[11] = -1;
    m.m[14] = -2 * f * n / (f - n);
    return m;
}

CameraView Camera::View() const {
    const Object* o = GetObject();
    CameraView v;
    v.position = o->WorldPosition();
    v.rotation = o->WorldRotation();
    v.fieldOfView = fov_;
    v.orthographic = ortho_;
    v.orthographicSize = orthoSize_;
    return v;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 s, float planeZ) const {
    return View().ScreenToWorldPoint(s, planeZ);
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    return View().WorldToScreenPoint(w);
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison lets the camera enabled first win at equal depth; with no cameras the
    // result is nullptr.
    for (Camera* c : RenderWorld::Get().cameras)
        if (!best || c->depth_ < best->depth_) best = c;
    return best;
}

void Camera::OnEnable() {
    auto& w = RenderWorld::Get();
    seq_ = w.nextSeq++;
    w.cameras.push_back(this);
}

void Camera::OnDisable() {
    Remove(RenderWorld::Get().cameras, this);
}

// ---- Light ----

Vec3 Light::Direction() const {
    return GetObject()->WorldRotation().Rotate({0, 0, 1}).Normalized();
}
void Light::OnEnable() {
    RenderWorld::Get().lights.push_back(this);
}
void Light::OnDisable() {
    Remove(RenderWorld::Get().lights, this);
}

// ---- Post-processing ----

PostProcessProfile PostProcessProfile::Lerp(const PostProcessProfile& a,
                                            const PostProcessProfile& b, float t) {
    // t is not clamped here, so a value outside 0..1 overshoots. Saturation from 1 to 0 at t =
    // 0.25 gives 0.75.
    auto f = [t](float x, float y) { return x + (y - x) * t; };
    PostProcessProfile o;
    o.tint = Color::Lerp(a.tint, b.tint, t);
    o.saturation = f(a.saturation, b.saturation);
    o.contrast = f(a.contrast, b.contrast);
    o.brightness = f(a.brightness, b.brightness);
    o.vignetteIntensity = f(a.vignetteIntensity, b.vignetteIntensity);
    o.vignetteSmoothness = f(a.vignetteSmoothness, b.vignetteSmoothness);
    o.vignetteColor = Color::Lerp(a.vignetteColor, b.vignetteColor, t);
    return o;
}

void PostProcessVolume::OnEnable() {
    RenderWorld::Get().volumes.push_back(this);
}
void PostProcessVolume::OnDisable() {
    Remove(RenderWorld::Get().volumes, this);
}

// ---- Screen ----

Viewport Letterbox(int w, int h) {
    if (w <= 0 || h <= 0) return {};
    // The same fit input uses to map window points back to reference pixels.
    ScreenMapping m = ScreenMapping::ForWindow(float(w), float(h));
    // Rounding may land one pixel above the window's side, so the result is capped at it.
    int vw = std::min(w, int(std::lround(REFERENCE_WIDTH * m.scale)));
    int vh = std::min(h, int(std::lround(REFERENCE_HEIGHT * m.scale)));
    // Centres the picture: 450 pixels in a 1000 wide window leave 275 on each side. An odd
    // remainder leaves its extra pixel on the far side.
    return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}

}  // namespace wh
