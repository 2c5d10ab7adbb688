/*
 * Turns the letters of the game's themes into templates that letter pieces are copied from.
 * Registration collects the characters, fetches their geometry through the glyph cache, prepares
 * two meshes and a list of convex shapes for each usable letter, and gives the runtime a factory
 * that assembles a copy on request. The outcome is kept in one set shared by the whole program,
 * which stays empty until registration has run. Lookups and panel letters are answered from the
 * entries of the set they are called on.
 */
#include "play/FontSetData.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/geometry/GlyphCache.h"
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

// The body and collider sit on the root, while face and sides hang on child objects so that each
// draws with its own material. The piece's own component on the root keeps handles to both
// renderers.
wh::Object* BuildLetter(const LetterParts& p, wh::Object* parent,
                        const std::shared_ptr<wh::Material>& face,
                        const std::shared_ptr<wh::Material>& side) {
    wh::Object* root = wh::Object::Create("Alphabet_" + p.id, parent);
    wh::BodyDef bd;
    bd.mass = 1;
    root->AddComponent<wh::Rigidbody2D>(bd);
    wh::ColliderDef cd;
    // Copied, not moved: the same parts serve every later copy of this letter.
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
    a->movingMaterial = {0.0f, 0.0f};
    return root;
}

// A–Z, then every other letter of the themes in their order of appearance.
std::u32string TemplateLetters(const std::vector<std::string>& themes, std::string_view language) {
    std::u32string letters;
    for (char32_t c = U'A'; c <= U'Z'; ++c) letters += c;
    for (const std::string& theme : themes)
        for (const std::string& ch : wh::UpperCaseCharacters(theme, language)) {
            char32_t c = wh::DecodeUtf8(ch).front();
            // Each letter is kept once, so it gets one template. With "CAFÉ 2", only É is added:
            // C, A and F are there from the first loop, and the space and the digit are not
            // letters.
            if (wh::IsLetter(c) && letters.find(c) == std::u32string::npos) letters += c;
        }
    return letters;
}

}  // namespace

const FontSetData::Entry* FontSetData::Find(const std::string& id) const {
    // The result points into the vector, so it is valid only until the entries change.
    for (const auto& e : alphabetTemplates)
        if (e.id == id) return &e;
    return nullptr;
}

std::vector<std::string> FontSetData::PanelLetters(const std::string& theme,
                                                   std::string_view language) const {
    std::vector<std::string> out;
    // Repeats are kept: "HELLO" yields five letters, L twice, each found through the same entry.
    for (std::string& c : wh::UpperCaseCharacters(theme, language))
        if (Find(c)) out.push_back(std::move(c));
    return out;
}

const FontSetData& LetterTemplates() {
    return Current();
}

bool HasLetterGlyph(char32_t c) {
    static const wh::GlyphBuilder font(wh::GlyphBuilder::DefaultFontPath());
    return wh::IsLetter(c) && (!font.Ok() || font.HasGlyph(c));
}

const FontSetData& RegisterLetterTemplates(wh::Runtime& rt, const std::vector<std::string>& themes,
                                           std::string_view language) {
    FontSetData& set = Current();
    // Emptied before anything can fail, so a repeated call replaces the old entries and a missing
    // font leaves none behind.
    set.alphabetTemplates.clear();
    std::u32string chars = TemplateLetters(themes, language);

    // The geometry follows from the font and the letters alone: built once, then read from
    // the user's cache at every later start.
    wh::GlyphSet glyphs =
        wh::BuildGlyphsCached(wh::GlyphBuilder::DefaultFontPath(), {}, chars, rt.Config().cacheDir);
    if (!glyphs.fontOk) {
        wh::Log::Error("letters: the font {} cannot be opened; no letter templates",
                       wh::GlyphBuilder::DefaultFontPath());
        return set;
    }
    auto face = wh::Material::Create(wh::ShaderKind::Letter);
    auto side = wh::Material::Create(wh::ShaderKind::Lit);
    side->SetMainColor(SIDE_COLOR);
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i];
        // Glyphs are matched to characters by index, so both lists must keep the same order.
        const wh::GlyphGeometry* g = &glyphs.glyphs[i];
        // A glyph without pieces is refused too, since its collider would have no shape.
        if (!g->inFont || g->pieces.empty()) {
            wh::Log::Warning(
                "letters: the font has no usable glyph for U+{:04X}; it gets no template",
                uint32_t(c));
            continue;
        }
        // Shared ownership lets the factory below keep the meshes and shapes alive after this loop
        // has ended.
        auto parts = std::make_shared<LetterParts>();
        parts->id = wh::EncodeUtf8(c);
        parts->face = BuildMesh(g->mesh, {wh::MeshData::Face});
        parts->body = BuildMesh(g->mesh, {wh::MeshData::Sides, wh::MeshData::Back});
        for (auto& piece : g->pieces) parts->shapes.push_back(wh::Shape2D::Polygon(piece));
        parts->sideColor = SIDE_COLOR;
        std::string name = "Alphabet_" + parts->id;
        rt.RegisterTemplate(name, [parts, face, side](wh::Object* parent) {
            return BuildLetter(*parts, parent, face, side);
        });
        // Added only after the template is registered, with the same pieces the collider shapes
        // were made from.
        set.alphabetTemplates.push_back({parts->id, name, g->pieces});
    }
    return set;
}

}  // namespace wordhook
