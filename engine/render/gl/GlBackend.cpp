#include "engine/render/gl/GlBackend.h"

#include "engine/core/Log.h"
#include "engine/render/MipChain.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlErrorCheck.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace wh::gl {
namespace {

// One active u_ uniform of a mesh program, found by Link and filled from the material in DrawItem.
struct MaterialUniform {
    GLint location;
    GLenum type;
    std::string property;  // "_MainTex" for u_MainTex and u_MainTex_ST
    bool scaleOffset;
    // Texture unit for a sampler, counted from 0 within its program; -1 for uniforms that are not
    // samplers.
    int unit;
};

struct Program {
    const char* vert = nullptr;  // its shaders, linked when it first draws
    const char* frag = nullptr;
    bool failed = false;  // they do not compile or link here: its draws are left out
    GLuint id = 0;
    uint32_t drawnStates = 0;  // pipeline states it has drawn in (one bit each), see Use
    GLint model = -1, viewProjection = -1, normalMatrix = -1, lightDirection = -1, lightColor = -1,
          ambient = -1;
    std::vector<MaterialUniform> material;
};

// The GL side of one mesh. A vao of 0 means nothing has been created yet, which MeshFor uses to
// tell a new mesh from a changed one.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
};

// An offscreen framebuffer. Its colour is a texture when a later pass samples it and a
// renderbuffer otherwise; colorIsTexture records which, because the two are deleted by different
// GL calls.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool colorIsTexture = false;
};

// Reads the compile or link log of a shader or program. The length GL reports includes the
// terminating zero, so the string may end in zeros and newlines, which are trimmed; a reported
// length of 0 gives an empty string.
std::string InfoLog(GLuint obj, bool program) {
    GLint n = 0;
    program ? glGetProgramiv(obj, GL_INFO_LOG_LENGTH, &n)
            : glGetShaderiv(obj, GL_INFO_LOG_LENGTH, &n);
    std::string s(size_t(n > 1 ? n : 1), '\0');
    program ? glGetProgramInfoLog(obj, n, nullptr, s.data())
            : glGetShaderInfoLog(obj, n, nullptr, s.data());
    while (!s.empty() && (s.back() == '\0' || s.back() == '\n')) s.pop_back();
    return s;
}

// Compiles one shader stage and returns its id, or 0 with `error` filled in. An empty body is how
// a name without source shows up here, so it is reported as an unknown shader before any GL object
// is made.
GLuint CompileStage(GLenum stage, const std::string& file, std::string_view body, GlslFlavor flavor,
                    std::string& error) {
    if (body.empty()) {
        error = "unknown shader " + file;
        return 0;
    }
    std::string src = ShaderLibrary::WithHeader(body, flavor);
    GLuint s = glCreateShader(stage);
    const char* p = src.c_str();
    // A null length array makes GL read up to the terminating zero, and GL copies the text, so
    // `src` need only live through this call.
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = "shader " + file + " does not compile:\n" + InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

void Inverse3(const Mat4& m, float out[9]) {
    // Inverse transpose of the upper 3×3 (normals under non-uniform scale).
    float a = m.m[0], b = m.m[4], c = m.m[8], d = m.m[1], e = m.m[5], f = m.m[9], g = m.m[2],
          h = m.m[6], i = m.m[10];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A model flattened to zero on some axis has no inverse; the factor 0 then yields nine zeros
    // instead of infinities or NaNs reaching the shader.
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Column-major inverse transpose = cofactor matrix / det.
    const float r[9] = {A * k, B * k, C * k, D * k, E * k, F * k, G * k, H * k, I * k};
    std::memcpy(out, r, sizeof(r));
}

class GlBackend final : public RenderBackend {
  public:
    explicit GlBackend(double errorCheckSeconds) : errorCheck_(errorCheckSeconds) {}
    ~GlBackend() override;
    bool Init(std::string& error);
    const char* Name() const override { return "gl"; }
    bool DrawsPixels() const override { return true; }
    void Execute(const FrameList& frame, const RenderTarget& target) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) override;
    void WarmUp(const FrameList& frame, const RenderTarget& target) override;

  private:
    // Pipeline states a program draws in; the driver may compile a variant for each.
    enum State : uint32_t {
        OPAQUE = 1,
        TRANSPARENT = 2,
        LAYER_PLAIN = 4,
        LAYER_WRITE_MASK = 8,
        LAYER_OUTSIDE_MASK = 16,
        ON_FINAL_TARGET = 32  // drawn after post-processing, into the final target
    };
    bool Ready(Program& p);
    bool Skip(const Program& p, uint32_t state) const;
    void Use(Program& p, uint32_t state);
    void Run(const FrameList& f, const RenderTarget& target, Target& scene, Target* final);
    bool Link(Program& p, const char* vert, const char* frag, std::string& error);
    void EnsureTarget(Target& t, int w, int h, bool texture);
    void FreeTarget(Target& t);
    GLuint TextureId(const Texture* t, bool mipmapped = false);
    GLuint Sampler(bool repeat, bool linear, bool mipmaps);
    GpuMesh& MeshFor(const Mesh* m);
    void ReleaseQueued();
    void DrawCamera(const CameraPass& pass);
    void DrawItem(const DrawItem& d, const CameraPass& pass, const Program*& current, bool opaque);
    void UploadTexels(Texture& t, bool fresh, bool levels);
    void UploadLevels(const Texture& t);
    void UploadUi(const DrawList2D& ui);
    void DrawLayer(const DrawList2D& ui, const Layer2D& layer, bool onFinal);
    void DrawPost(const FrameList& f, GLuint sceneTex);

    GlslFlavor flavor_ = GlslFlavor::Core330;
    std::array<Program, 5> mesh_;
    Program ui_, post_;
    GLint uiScreen_ = -1, uiAlphaTest_ = -1;
    GLint postUniforms_[8] = {};
    GLuint uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0, emptyVao_ = 0;
    GLuint samplers_[8] = {};  // by repeat × linear × mipmaps
    bool uiUploaded_ = false;
    std::unordered_map<uint32_t, GLuint> textures_;
    std::unordered_set<GLuint> withLevels_;  // textures whose mip levels are uploaded too
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    Target scene_, final_;
    Target warmScene_, warmFinal_;  // where warm-ups draw, unseen
    bool lastOffscreen_ = false;
    bool onFinal_ = false;  // drawing into the final target (after post-processing)
    bool warming_ = false;  // a warm-up: only draws in a state new to their shader run
    int drawCalls_ = 0;
    int firstDraws_ = 0;
    ErrorCheckCadence errorCheck_;
};

// Also runs when Init failed halfway and CreateBackend drops the object. Programs that were never
// linked have id 0, which glDeleteProgram ignores.
GlBackend::~GlBackend() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t);
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    FreeTarget(scene_);
    FreeTarget(final_);
    FreeTarget(warmScene_);
    FreeTarget(warmFinal_);
    for (auto& p : mesh_) glDeleteProgram(p.id);
    glDeleteProgram(ui_.id);
    glDeleteProgram(post_.id);
    for (GLuint smp : samplers_)
        if (smp) glDeleteSamplers(1, &smp);
}

// The same texture can tile on a letter and sit in a UI panel: how it is sampled belongs to
// the use, so wrap and filtering live in sampler objects, not in the texture.
GLuint GlBackend::Sampler(bool repeat, bool linear, bool mipmaps) {
    // The three flags form a 3-bit index: repeat and linear without mipmaps is 4 + 2 + 0 = 6.
    // Taking a reference lets glGenSamplers write the new name straight into its slot, so each
    // combination is created once, on first use.
    GLuint& smp = samplers_[(repeat ? 4 : 0) + (linear ? 2 : 0) + (mipmaps ? 1 : 0)];
    if (smp) return smp;
    glGenSamplers(1, &smp);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, wrap);
    glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
    GLint minf = linear ? (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR)
                        : (mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER, minf);
    return smp;
}

// Links a program and records where its uniforms are. The program is left in use, which the
// glUniform1i below needs, since that call acts on the current program.
bool GlBackend::Link(Program& p, const char* vert, const char* frag, std::string& error) {
    p.id = CompileProgram(vert, frag, flavor_, error);
    if (!p.id) return false;
    glUseProgram(p.id);
    p.model = glGetUniformLocation(p.id, "wh_Model");
    p.viewProjection = glGetUniformLocation(p.id, "wh_ViewProjection");
    p.normalMatrix = glGetUniformLocation(p.id, "wh_NormalMatrix");
    p.lightDirection = glGetUniformLocation(p.id, "wh_LightDirection");
    p.lightColor = glGetUniformLocation(p.id, "wh_LightColor");
    p.ambient = glGetUniformLocation(p.id, "wh_Ambient");
    // Every uniform named u_X reads the material property _X (u_X_ST: its scale and offset).
    GLint count = 0;
    glGetProgramiv(p.id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[128];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p.id, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        std::string n = name;
        // Engine uniforms such as wh_Model were looked up by name above; only the u_ ones belong
        // to the material.
        if (n.rfind("u_", 0) != 0) continue;
        // Dropping the first letter turns u_MainTex into _MainTex, the property name.
        MaterialUniform u{glGetUniformLocation(p.id, name), type, n.substr(1), false, -1};
        if (n.size() > 3 && n.compare(n.size() - 3, 3, "_ST") == 0) {
            u.scaleOffset = true;
            // For u_MainTex_ST, 12 characters long, this takes 12 - 4 = 8 characters from position
            // 1, giving _MainTex, so the texture and its scale and offset share one property name.
            u.property = n.substr(1, n.size() - 4);
        }
        if (type == GL_SAMPLER_2D) {
            u.unit = unit++;
            // The unit never changes after linking, so it is set once here; DrawItem then only has
            // to bind a texture to that unit.
            glUniform1i(u.location, u.unit);
        }
        p.material.push_back(u);
    }
    return true;
}

bool GlBackend::Init(std::string& error) {
    if (ContextIsEs()) flavor_ = GlslFlavor::Es300;
    int version = ContextVersion();
    if ((flavor_ == GlslFlavor::Core330 && version < 33) ||
        (flavor_ == GlslFlavor::Es300 && version < 30)) {
        error = "the GL context offers version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + "; OpenGL 3.3 core (or ES 3.0) is needed";
        return false;
    }
    // Each program is linked when it first draws: a scene that draws no letter compiles no
    // letter shader (a software GL compiles each in milliseconds).
    const char* frags[5] = {"unlit.frag", "lit.frag", "letter.frag", "sprite.frag", "line.frag"};
    for (int i = 0; i < 5; ++i) {
        mesh_[size_t(i)].vert = "mesh.vert";
        mesh_[size_t(i)].frag = frags[i];
    }
    ui_.vert = "ui.vert";
    ui_.frag = "ui.frag";
    post_.vert = "post.vert";
    post_.frag = "post.frag";

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiEbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    const GLsizei st = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex2D, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex2D, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, st, (void*)offsetof(Vertex2D, rgba));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex2D, tex));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex2D, clip));
    glGenVertexArrays(1, &emptyVao_);
    glBindVertexArray(0);
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

// Deletes whatever the target holds and resets it to empty, so calling it twice or on an unused
// target does nothing.
void GlBackend::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.colorIsTexture && t.color) glDeleteTextures(1, &t.color);
    if (!t.colorIsTexture && t.color) glDeleteRenderbuffers(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Makes the target exist at this size, rebuilding it on a size change. Only the size is compared,
// so a given target must always be asked for with the same `texture` value, as Run does. The
// framebuffer is bound only when it is rebuilt; callers bind it themselves afterwards.
void GlBackend::EnsureTarget(Target& t, int w, int h, bool texture) {
    if (t.fbo && t.width == w && t.height == h) return;
    FreeTarget(t);
    t.width = w;
    t.height = h;
    t.colorIsTexture = texture;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (texture) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // The stencil part is needed by the 2D masks in DrawLayer, the depth part by the camera
    // passes.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        wh::Log::Error("the offscreen framebuffer ({}x{}) is incomplete", w, h);
}

namespace {
// Slots are handed out once per process, not per backend: a texture or mesh can outlive the
// backend that uploaded it (a cached sprite, the shared white texture). Its slot then means
// nothing to a later backend, which uploads it afresh, and its release frees nothing there,
// instead of freeing whatever that backend had put in the same slot.
std::atomic<uint32_t> g_nextTextureSlot{1}, g_nextMeshSlot{1};
}  // namespace

// `mipmapped`: the draw samples the texture's mip levels (a world mesh). Screen images are
// sampled at level 0 only, so a texture only they draw never has its levels made.
GLuint GlBackend::TextureId(const Texture* ct, bool mipmapped) {
    auto* t = const_cast<Texture*>(ct ? ct : Texture::White().get());
    if (!t->HasPixels()) t = Texture::White().get();  // sizes only: drawn plain
    if (!t->gpuId) t->gpuId = g_nextTextureSlot++;
    GLuint& id = textures_[t->gpuId];
    bool levels = mipmapped && t->Mipmaps();
    if (id && t->gpuVersion == t->Version()) {
        if (levels && withLevels_.insert(id).second) {
            glBindTexture(GL_TEXTURE_2D, id);
            UploadLevels(*t);
        }
        return id;
    }
    bool fresh = !id;
    if (fresh) glGenTextures(1, &id);
    if (fresh) withLevels_.erase(id);  // a name a released texture had
    glBindTexture(GL_TEXTURE_2D, id);
    if (levels) withLevels_.insert(id);
    UploadTexels(*t, fresh, withLevels_.count(id) > 0);
    t->gpuVersion = t->Version();
    ++stats_.textureUploads;
    return id;
}

// A fresh texture gets all its pixels; a known one only the rectangle that changed since (a
// version bump without one changed only its settings, which live in the samplers).
void GlBackend::UploadTexels(Texture& t, bool fresh, bool levels) {
    const PixelRect r = fresh ? PixelRect{0, 0, t.Width(), t.Height()} : t.DirtyRect();
    t.ClearDirty();
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.Pixels().data());
    } else if (!r.Empty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, t.Width());
        const uint8_t* first =
            t.Pixels().data() + (size_t(r.y) * size_t(t.Width()) + size_t(r.x)) * 4;
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, first);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    if (r.Empty()) return;
    stats_.texelUploads += int64_t(r.w) * r.h;
    if (levels) UploadLevels(t);
}

// World textures shrink with distance; an atlas drawn near its size keeps one level. The
// levels are made on the CPU: glGenerateMipmap compiles a shader on a software GL, which cost
// a first frame 100 ms.
void GlBackend::UploadLevels(const Texture& t) {
    ++stats_.levelUploads;
    int level = 1;
    for (const MipLevel& m : BuildMipChain(t.Pixels().data(), t.Width(), t.Height()))
        glTexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, m.width, m.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, m.rgba.data());
}

// Links the program at its first draw, with the uniforms the backend sets by name; false
// (logged once) when its shaders do not compile or link here.
bool GlBackend::Ready(Program& p) {
    if (p.id || p.failed) return p.id != 0;
    std::string error;
    if (!Link(p, p.vert, p.frag, error)) {
        p.failed = true;
        wh::Log::Error("the renderer leaves out what {} + {} draws: {}", p.vert, p.frag, error);
        return false;
    }
    if (&p == &ui_) {
        for (int i = 0; i < Batch2D::MAX_TEXTURES; ++i)
            glUniform1i(glGetUniformLocation(ui_.id, ("wh_Tex" + std::to_string(i)).c_str()), i);
        uiScreen_ = glGetUniformLocation(ui_.id, "wh_ScreenSize");
        uiAlphaTest_ = glGetUniformLocation(ui_.id, "wh_AlphaTest");
    } else if (&p == &post_) {
        glUniform1i(glGetUniformLocation(post_.id, "wh_Scene"), 0);
        const char* pu[7] = {
            "wh_Tint",          "wh_Saturation",        "wh_Contrast",          "wh_Brightness",
            "wh_VignetteColor", "wh_VignetteIntensity", "wh_VignetteSmoothness"};
        for (int i = 0; i < 7; ++i) postUniforms_[i] = glGetUniformLocation(post_.id, pu[i]);
    }
    return true;
}

// A warm-up leaves out every draw of a shader in a state it has drawn in already: its
// variant is compiled, and the frame itself draws the rest.
bool GlBackend::Skip(const Program& p, uint32_t state) const {
    if (onFinal_) state |= ON_FINAL_TARGET;
    return warming_ && (p.drawnStates & state) == state;
}

// Marks the program as having drawn in `state`, counting the first time (Execute reports the
// count of its own frame, so what a warm-up met first is not counted again).
void GlBackend::Use(Program& p, uint32_t state) {
    // Example: a program that has drawn LAYER_PLAIN in the scene holds 4. Drawing it on the final
    // target asks for 4 + 32 = 36, and 4 & 36 is not 36, so this counts as a first draw and the
    // program then holds 36.
    if (onFinal_) state |= ON_FINAL_TARGET;
    if ((p.drawnStates & state) == state) return;
    p.drawnStates |= state;
    ++firstDraws_;
}

// Returns the buffers of a mesh, creating them on first use and refilling them when its version
// changes. The reference points into meshes_, so use it before anything erases that entry.
GpuMesh& GlBackend::MeshFor(const Mesh* cm) {
    auto* m = const_cast<Mesh*>(cm);
    if (!m->gpuId) m->gpuId = g_nextMeshSlot++;
    GpuMesh& g = meshes_[m->gpuId];
    if (g.vao && m->gpuVersion == m->Version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ebo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        const GLsizei st = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, uv));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, st, (void*)offsetof(Vertex, color));
    }
    // Must come before the index upload: GL_ELEMENT_ARRAY_BUFFER refers to the bound vertex
    // array's buffer, so with another one bound the indices would overwrite that mesh's. The
    // vertex buffer is bound separately, as the vertex array does not carry that binding.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->Vertices().size() * sizeof(Vertex)),
                 m->Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->Indices().size() * sizeof(uint32_t)),
                 m->Indices().data(), GL_STATIC_DRAW);
    g.count = GLsizei(m->Indices().size());
    m->gpuVersion = m->Version();
    ++stats_.meshUploads;
    return g;
}

void GlBackend::ReleaseQueued() {
    for (uint32_t id : GpuReleaseQueue::Take(0)) {
        auto it = textures_.find(id);
        if (it == textures_.end()) continue;
        withLevels_.erase(it->second);
        glDeleteTextures(1, &it->second);
        textures_.erase(it);
    }
    for (uint32_t id : GpuReleaseQueue::Take(1)) {
        auto it = meshes_.find(id);
        if (it == meshes_.end()) continue;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ebo);
        meshes_.erase(it);
    }
}

void GlBackend::DrawItem(const wh::DrawItem& d, const CameraPass& pass, const Program*& current,
                         bool opaque) {
    Program& p = mesh_[size_t(d.material->Shader())];
    if (Skip(p, opaque ? OPAQUE : TRANSPARENT) || !Ready(p)) return;
    Use(p, opaque ? OPAQUE : TRANSPARENT);
    if (current != &p) {
        current = &p;
        glUseProgram(p.id);
        Mat4 vp = pass.projection * pass.view;
        glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, vp.m);
        const LightData& l = pass.light;
        glUniform3f(p.lightDirection, l.direction.x, l.direction.y, l.direction.z);
        glUniform3f(p.lightColor, l.color.r, l.color.g, l.color.b);
        glUniform3f(p.ambient, l.ambient.r, l.ambient.g, l.ambient.b);
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, d.model.m);
    float nm[9];
    Inverse3(d.model, nm);
    glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
    const Material& m = *d.material;
    for (const MaterialUniform& u : p.material) {
        if (u.type == GL_SAMPLER_2D) {
            const TextureProperty* t = m.FindTexture(u.property);
            const Texture* tex = t && t->texture ? t->texture.get() : Texture::White().get();
            glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            glBindTexture(GL_TEXTURE_2D, TextureId(tex, true));
            glBindSampler(GLuint(u.unit), Sampler(tex->Wrap() == TextureWrap::Repeat, tex->Linear(),
                                                  tex->Mipmaps()));
        } else if (u.scaleOffset) {
            Vec2 s = m.GetTextureScale(u.property), o = m.GetTextureOffset(u.property);
            glUniform4f(u.location, s.x, s.y, o.x, o.y);
        } else if (u.type == GL_FLOAT_VEC4) {
            Color c = m.GetColor(u.property);
            glUniform4f(u.location, c.r, c.g, c.b, c.a);
        } else if (u.type == GL_FLOAT) {
            glUniform1f(u.location, m.GetFloat(u.property));
        }
    }
    GpuMesh& g = MeshFor(d.mesh);
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Draws one camera's items into the bound framebuffer: opaque ones with depth writes and no
// blending, then transparent ones blended over them.
void GlBackend::DrawCamera(const CameraPass& pass) {
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    // Set before the clears, since glClear leaves depth untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    if (pass.clear == CameraClear::SolidColor) {
        glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Starts empty for each pass because view, projection and light differ between cameras, and a
    // 2D layer may have switched programs in between. It is kept across both loops, which share
    // the same camera.
    const Program* current = nullptr;
    // The type needs its namespace here, as the member function DrawItem hides it inside the
    // class.
    for (const wh::DrawItem& d : pass.opaque) DrawItem(d, pass, current, true);
    glEnable(GL_BLEND);
    // Alpha uses its own factors so coverage builds up: 0.5 drawn over an opaque 1 gives 0.5 + 1 ×
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent items are still tested against the opaque depth but do not write their own, so
    // they cannot hide each other; their order in the list decides the result.
    glDepthMask(GL_FALSE);
    for (const wh::DrawItem& d : pass.transparent) DrawItem(d, pass, current, false);
    glDepthMask(GL_TRUE);
}

void GlBackend::UploadUi(const DrawList2D& ui) {
    if (uiUploaded_) return;
    uiUploaded_ = true;
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.Vertices().size() * sizeof(Vertex2D)),
                 ui.Vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.Indices().size() * sizeof(uint32_t)),
                 ui.Indices().data(), GL_STREAM_DRAW);
}

void GlBackend::DrawLayer(const DrawList2D& ui, const Layer2D& layer, bool onFinal) {
    onFinal_ = onFinal;
    if (!Ready(ui_)) return;
    UploadUi(ui);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(ui_.id);
    glUniform2f(uiScreen_, Screen::REFERENCE_WIDTH, Screen::REFERENCE_HEIGHT);
    glBindVertexArray(uiVao_);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    for (uint32_t b = layer.firstBatch; b < layer.firstBatch + layer.batchCount; ++b) {
        const Batch2D& batch = ui.Batches()[b];
        if (batch.clearMask) glClear(GL_STENCIL_BUFFER_BIT);
        if (batch.indexCount == 0) continue;
        uint32_t state = batch.mask == Mask2D::None        ? LAYER_PLAIN
                         : batch.mask == Mask2D::WriteMask ? LAYER_WRITE_MASK
                                                           : LAYER_OUTSIDE_MASK;
        if (Skip(ui_, state)) continue;
        for (int i = 0; i < batch.textureCount; ++i) {
            glActiveTexture(GLenum(GL_TEXTURE0 + i));
            glBindTexture(GL_TEXTURE_2D, TextureId(batch.textures[i]));
            // Screen images are drawn near their own size: clamp, so edges never wrap around.
            glBindSampler(GLuint(i), Sampler(false, batch.textures[i]->Linear(), false));
        }
        Use(ui_, state);
        if (batch.mask == Mask2D::None) {
            glDisable(GL_STENCIL_TEST);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glUniform1f(uiAlphaTest_, 0.0f);
        } else if (batch.mask == Mask2D::WriteMask) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glUniform1f(uiAlphaTest_, 0.5f);
        } else {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glUniform1f(uiAlphaTest_, 0.0f);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_INT,
                       (void*)(uintptr_t(batch.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
    }
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    onFinal_ = false;
}

void GlBackend::DrawPost(const FrameList& f, GLuint sceneTex) {
    onFinal_ = true;
    bool skip = Skip(post_, LAYER_PLAIN) || !Ready(post_);
    if (!skip) Use(post_, LAYER_PLAIN);
    onFinal_ = false;
    if (skip) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glUseProgram(post_.id);
    const PostProcessProfile& p = f.post;
    glUniform4f(postUniforms_[0], p.tint.r, p.tint.g, p.tint.b, p.tint.a);
    glUniform1f(postUniforms_[1], p.saturation);
    glUniform1f(postUniforms_[2], p.contrast);
    glUniform1f(postUniforms_[3], p.brightness);
    glUniform4f(postUniforms_[4], p.vignetteColor.r, p.vignetteColor.g, p.vignetteColor.b, 1);
    glUniform1f(postUniforms_[5], p.vignetteIntensity);
    glUniform1f(postUniforms_[6], p.vignetteSmoothness);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTex);
    glBindSampler(0, 0);  // the scene texture's own clamp-linear parameters
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
}

// Draws a real frame and publishes its statistics. Draws counted during an earlier warm-up are
// discarded by the reset of firstDraws_.
void GlBackend::Execute(const FrameList& f, const RenderTarget& target) {
    firstDraws_ = 0;
    Run(f, target, scene_, target.offscreen ? &final_ : nullptr);
    lastOffscreen_ = target.offscreen;
    stats_.drawCalls = drawCalls_;
    stats_.cameraPasses = int(f.cameraCount);
    stats_.batches2D = f.ui ? int(f.ui->Batches().size()) : 0;
    stats_.firstDraws = firstDraws_;
    ++stats_.frames;
}

// The first draw of each shader in each state new to it, at a small size into targets of the
// frame's formats (a window's own framebuffer is stood in for by an offscreen one): the driver
// compiles the same variants, nobody sees them, and the frame is not drawn twice.
void GlBackend::WarmUp(const FrameList& f, const RenderTarget&) {
    constexpr int SIZE = 32;
    warming_ = true;
    Run(f, {SIZE, SIZE, true}, warmScene_, &warmFinal_);
    warming_ = false;
    stats_.warmUpDraws = drawCalls_;
    ++stats_.warmUps;
}

// Draws the frame: the passes under the post-processing cut-off into `scene`, then the post
// pass and the overlay layers into `final` (nullptr: the window's framebuffer).
void GlBackend::Run(const FrameList& f, const RenderTarget& target, Target& scene, Target* final) {
    ReleaseQueued();
    drawCalls_ = 0;
    uiUploaded_ = false;
    Viewport vp = Letterbox(target.width, target.height);
    if (vp.width <= 0 || vp.height <= 0) return;
    EnsureTarget(scene, vp.width, vp.height, true);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, vp.width, vp.height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (const PassRef& p : f.passes) {
        if (p.kind == PassRef::CameraKind) {
            DrawCamera(f.cameras[p.index]);
        } else if (f.ui && f.ui->Layers()[p.index].order < FrameList::POST_PROCESS_CUTOFF) {
            DrawLayer(*f.ui, f.ui->Layers()[p.index], false);
        }
    }
    if (final) {
        EnsureTarget(*final, target.width, target.height, false);
        glBindFramebuffer(GL_FRAMEBUFFER, final->fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, target.width, target.height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    DrawPost(f, scene.color);
    for (const PassRef& p : f.passes)
        if (p.kind == PassRef::LayerKind && f.ui &&
            f.ui->Layers()[p.index].order >= FrameList::POST_PROCESS_CUTOFF)
            DrawLayer(*f.ui, f.ui->Layers()[p.index], true);
    glBindVertexArray(0);
    using Clock = std::chrono::steady_clock;
    const double now = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
    if (!errorCheck_.Due(now)) return;
    GLenum e = glGetError();
    if (e != GL_NO_ERROR) wh::Log::Error("GL error {} while drawing a frame", e);
}

// Copies the last offscreen frame as RGBA with the top row first. Fails if the latest executed
// frame went to the window, even if final_ still holds an older one.
bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) {
    if (!lastOffscreen_ || !final_.fbo) {
        error = "no offscreen frame has been drawn yet";
        return false;
    }
    w = final_.width;
    h = final_.height;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, final_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = size_t(w) * 4;
    // With a height of 4, output row 0 comes from GL row 3 and output row 3 from GL row 0.
    for (int y = 0; y < h; ++y)  // GL's rows start at the bottom
        std::memcpy(rgba.data() + size_t(y) * row, raw.data() + size_t(h - 1 - y) * row, row);
    return true;
}

}  // namespace

unsigned CompileProgram(const std::string& vertFile, const std::string& fragFile, GlslFlavor flavor,
                        std::string& error) {
    return CompileProgramSource(vertFile, ShaderLibrary::Source(vertFile), fragFile,
                                ShaderLibrary::Source(fragFile), flavor, error);
}

// Compiles both stages and links them; returns the program id, which the caller must delete, or 0
// with `error` filled in. The names serve only for messages.
unsigned CompileProgramSource(const std::string& vertFile, std::string_view vertBody,
                              const std::string& fragFile, std::string_view fragBody,
                              GlslFlavor flavor, std::string& error) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vertFile, vertBody, flavor, error);
    if (!vs) return 0;
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragFile, fragBody, flavor, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting the shaders now only marks them while they are attached; GL frees them together
    // with the program, so no one has to keep their ids.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shaders " + vertFile + " + " + fragFile + " do not link:\n" + InfoLog(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

std::unique_ptr<RenderBackend> CreateBackend(std::string& error) {
#ifdef WORDHOOK_GL_DEBUG
    return CreateBackend(error, 0.0);
#else
    return CreateBackend(error, RELEASE_ERROR_CHECK_SECONDS);
#endif
}

std::unique_ptr<RenderBackend> CreateBackend(std::string& error, double errorCheckSeconds) {
    auto b = std::make_unique<GlBackend>(errorCheckSeconds);
    if (!b->Init(error)) return nullptr;
    return b;
}

}  // namespace wh::gl
