#include "play/FontSetData.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/geometry/GlyphGeometry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponents.h"
#include "play/AlphabetObject.h"
#include "play/MeshBuild.h"

#include <map>
#include <memory>

namespace wordhook {
namespace {

// One letter's shared parts: every copy draws the same meshes and collides with the same pieces.
struct LetterParts {
    std::string id;
    std::shared_ptr<wh::Mesh> face, body;
    std::vector<wh::Shape2D> shapes;
    wh::Color sideColor;
};

FontSetData& Current() {
    static FontSetData set;
    return set;
}

// Sides and back in a warm, slightly darker tone than a white face, so the letter reads as solid.
constexpr wh::Color SIDE_COLOR{0.78f, 0.74f, 0.70f, 1};

wh::Object* BuildLetter(const LetterParts& p, wh::Object* parent,
                        const std::shared_ptr<wh::Material>& face,
                        const std::shared_ptr<wh::Material>& side) {
    wh::Object* root = wh::Object::Create("Alphabet_" + p.id, parent);
    wh::BodyDef bd;
    bd.mass = 1;
    root->AddComponent<wh::Rigidbody2D>(bd);
    wh::ColliderDef cd;
    cd.shapes = p.shapes;
    root->AddComponent<wh::Collider2D>(cd);
    wh::Object* faceObj = wh::Object::Create("Face", root);
    auto* faceRenderer = faceObj->AddComponent<wh::MeshRenderer>(p.face, face);
    wh::Object* bodyObj = wh::Object::Create("Body", root);
    auto* bodyRenderer = bodyObj->AddComponent<wh::MeshRenderer>(p.body, side);
    auto* a = root->AddComponent<AlphabetObject>();
    a->id = p.id;
    a->color = p.sideColor;
    a->frontRenderer = faceRenderer->HandleAs<wh::MeshRenderer>();
    a->otherRenderer = bodyRenderer->HandleAs<wh::MeshRenderer>();
    a->movingMaterial = {0.8f, 0.0f};
    return root;
}

// UTF-8 to code points; bytes that do not decode are skipped.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + size_t(n) > s.size()) {
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(n);
    }
    return out;
}

std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace

const FontSetData::Entry* FontSetData::Find(const std::string& id) const {
    for (const auto& e : alphabetTemplates)
        if (e.id == id) return &e;
    return nullptr;
}

const FontSetData& LetterTemplates() {
    return Current();
}

const FontSetData& RegisterLetterTemplates(wh::Runtime& rt, const std::string& extraCharacters) {
    FontSetData& set = Current();
    set.alphabetTemplates.clear();
    std::vector<char32_t> chars;
    for (char32_t c = U'A'; c <= U'Z'; ++c) chars.push_back(c);
    for (char32_t c : CodePoints(extraCharacters))
        if (c > U' ' && std::find(chars.begin(), chars.end(), c) == chars.end()) chars.push_back(c);

    wh::GlyphBuilder builder(wh::GlyphBuilder::DefaultFontPath());
    if (!builder.Ok()) {
        wh::Log::Error("letters: the font {} cannot be opened; no letter templates",
                       wh::GlyphBuilder::DefaultFontPath());
        return set;
    }
    auto face = wh::Material::Create(wh::ShaderKind::Letter);
    auto side = wh::Material::Create(wh::ShaderKind::Lit);
    side->SetMainColor(SIDE_COLOR);
    for (char32_t c : chars) {
        auto g = builder.Build(c);
        if (!g || !g->inFont || g->pieces.empty()) {
            wh::Log::Warning(
                "letters: the font has no usable glyph for U+{:04X}; it gets no template",
                uint32_t(c));
            continue;
        }
        auto parts = std::make_shared<LetterParts>();
        parts->id = Utf8(c);
        parts->face = BuildMesh(g->mesh, {wh::MeshData::Face});
        parts->body = BuildMesh(g->mesh, {wh::MeshData::Sides, wh::MeshData::Back});
        for (auto& piece : g->pieces) parts->shapes.push_back(wh::Shape2D::Polygon(piece));
        parts->sideColor = SIDE_COLOR;
        std::string name = "Alphabet_" + parts->id;
        rt.RegisterTemplate(name, [parts, face, side](wh::Object* parent) {
            return BuildLetter(*parts, parent, face, side);
        });
        set.alphabetTemplates.push_back({parts->id, name});
    }
    return set;
}

}  // namespace wordhook
