#include "skins/SkinThumbnails.h"

#include "engine/assets/ArtCache.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/DerivedCache.h"
#include "engine/geometry/GlyphCache.h"
#include "engine/geometry/GlyphGeometry.h"
#include "skins/SkinContent.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace wordhook {
namespace {

constexpr float SIZE = float(THUMBNAIL_SIZE);
// The rounded card every thumbnail sits on, like the authored ones.
constexpr const char* CARD = R"~(x="8" y="8" width="240" height="240" rx="36")~";
constexpr const char* CARD_STROKE = "#22223B";
// Under letters: light, as most skins' backgrounds are; the letters' outline keeps white ones
// apart from it.
constexpr const char* LETTER_CARD = "#F4F1EA";

std::string Base64(const std::string& bytes) {
    static const char* const DIGITS =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 2]));
        out += DIGITS[(n >> 18) & 63];
        out += DIGITS[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? DIGITS[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? DIGITS[n & 63] : '=';
    }
    return out;
}

// Fixed decimals: the same inputs give the same bytes, hence the same cache key.
std::string Num(float v) {
    return fmt::format("{:.2f}", v);
}

int Byte(float v) {
    return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

std::string Hex(wh::Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}", Byte(c.r), Byte(c.g), Byte(c.b));
}

bool IsWhite(wh::Color c) {
    return Byte(c.r) == 255 && Byte(c.g) == 255 && Byte(c.b) == 255 && Byte(c.a) == 255;
}

// An SVG being composed: definitions (embedded pictures, tints, ramps) and what is drawn, in
// drawing order. Pictures are content SVGs embedded as data, each once.
class SvgWriter {
  public:
    explicit SvgWriter(std::string contentDir) : contentDir_(std::move(contentDir)) {}

    std::string why;  ///< the first failure; the document is unusable once set

    // The id of the embedded picture `path` (relative to the content folder) and its size;
    // "" when it cannot be read (see `why`).
    std::string Picture(const std::string& path, wh::SvgInfo& info) {
        if (auto it = pictures_.find(path); it != pictures_.end()) {
            info = it->second.second;
            return it->second.first;
        }
        std::string bytes, error;
        if (!wh::ReadContentFile(contentDir_ + "/" + path, bytes)) {
            Fail("cannot read the SVG " + path);
            return {};
        }
        if (!wh::ArtCache::ParseSvgInfo(bytes, path, info, error)) {
            Fail(error);
            return {};
        }
        std::string id = Id("p");
        defs_ +=
            fmt::format(R"~(<image id="{}" width="{}" height="{}" preserveAspectRatio="none" )~"
                        R"~(href="data:image/svg+xml;base64,{}"/>)~",
                        id, info.width, info.height, Base64(bytes));
        defs_ += '\n';
        pictures_[path] = {id, info};
        return id;
    }

    // A filter attribute multiplying what it is put on by `c` (red, green, blue and alpha),
    // as a tinted graphic is drawn; "" for white.
    std::string Tint(wh::Color c) {
        if (IsWhite(c)) return {};
        std::string values = fmt::format(
            "{:.3f} 0 0 0 0 0 {:.3f} 0 0 0 0 0 {:.3f} 0 0 0 0 0 {:.3f} 0", c.r, c.g, c.b, c.a);
        auto& id = tints_[values];
        if (id.empty()) {
            id = Id("t");
            defs_ += fmt::format(R"~(<filter id="{}" color-interpolation-filters="sRGB">)~"
                                 R"~(<feColorMatrix type="matrix" values="{}"/></filter>)~",
                                 id, values);
            defs_ += '\n';
        }
        return fmt::format(R"~( filter="url(#{})")~", id);
    }

    // A mask attribute fading in from nothing at the top (left) to all at the bottom (right).
    std::string Ramp(bool vertical) {
        std::string& id = vertical ? rampV_ : rampH_;
        if (id.empty()) {
            id = Id("m");
            defs_ += fmt::format(
                R"~(<linearGradient id="{0}g" x2="{1}" y2="{2}"><stop offset="0" stop-color="#000"/>)~"
                R"~(<stop offset="1" stop-color="#FFF"/></linearGradient>)~"
                R"~(<mask id="{0}" maskContentUnits="objectBoundingBox">)~"
                R"~(<rect width="1" height="1" fill="url(#{0}g)"/></mask>)~",
                id, vertical ? 0 : 1, vertical ? 1 : 0);
            defs_ += '\n';
        }
        return fmt::format(R"~( mask="url(#{})")~", id);
    }

    std::string Id(const char* kind) { return fmt::format("{}{}", kind, next_++); }
    void Def(const std::string& s) { defs_ += s + "\n"; }
    void Draw(const std::string& s) { body_ += s + "\n"; }

    // The whole document, THUMBNAIL_SIZE pixels square.
    std::string Document() const {
        return fmt::format(
            R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {0} {0}">)~"
            "\n<defs>\n{1}</defs>\n{2}</svg>\n",
            THUMBNAIL_SIZE, defs_, body_);
    }

  private:
    void Fail(const std::string& reason) {
        if (why.empty()) why = reason;
    }
    std::string contentDir_;
    std::string defs_, body_, rampV_, rampH_;
    std::map<std::string, std::pair<std::string, wh::SvgInfo>> pictures_;
    std::map<std::string, std::string> tints_;
    int next_ = 0;
};

// A picture styled as SkinSpriteData.Apply styles an image at (x, y, w, h): tinted by its
// plain colour, or by its gradient (the first colour, with the second faded in along the
// direction over it, which multiplies the picture by the blend). No sprite: nothing drawn,
// as a base or frame without one is hidden.
void Styled(SvgWriter& svg, const SkinSpriteData& d, float x, float y, float w, float h,
            const std::string& sprite) {
    if (sprite.empty()) return;
    wh::SvgInfo info;
    std::string id = svg.Picture(sprite, info);
    if (id.empty()) return;
    std::string use =
        fmt::format(R"~(<use href="#{}" transform="translate({} {}) scale({:.4f} {:.4f})")~", id,
                    Num(x), Num(y), w / float(info.width), h / float(info.height));
    switch (d.direction) {
        case GradientDirection::Single:
            svg.Draw(use + svg.Tint(d.color1) + "/>");
            break;
        case GradientDirection::Vertical:
        case GradientDirection::Horizontal:
            svg.Draw(use + svg.Tint(d.color1) + "/>");
            svg.Draw(use + svg.Tint(d.color2) +
                     svg.Ramp(d.direction == GradientDirection::Vertical) + "/>");
            break;
        default:
            svg.Draw(use + "/>");  // an unknown direction leaves the picture's own colours
            break;
    }
}

void Styled(SvgWriter& svg, const SkinSpriteData& d, float x, float y, float w, float h) {
    Styled(svg, d, x, y, w, h, d.sprite);
}

// A base, frame and object set over one square; the object is drawn by the caller.
void StyledSet(SvgWriter& svg, const SkinSpriteSet& s, float x, float y, float side) {
    Styled(svg, s.baseData, x, y, side, side);
    Styled(svg, s.frameData, x, y, side, side);
}

// A letter's outline as path data at `k` pixels per unit, its box centre at (cx, cy).
std::string PathData(const wh::GlyphOutline& o, float k, float cx, float cy) {
    std::string d;
    for (const auto& ring : o.contours) {
        for (size_t i = 0; i < ring.size(); ++i)
            d += fmt::format("{}{} {}", i == 0 ? "M" : " L", Num(cx + ring[i].x * k),
                             Num(cy - ring[i].y * k));
        d += " Z ";
    }
    return d;
}

// The outline of one upper-case letter of the game's letter font.
std::optional<wh::GlyphOutline> Outline(const wh::GlyphBuilder& font, char letter, SvgWriter& svg) {
    if (!font.Ok()) {
        if (svg.why.empty()) svg.why = "the letter font cannot be opened";
        return std::nullopt;
    }
    auto o = font.FlatOutline(char32_t(letter));
    if (!o && svg.why.empty())
        svg.why = "the letter font has no outline for " + std::string(1, letter);
    return o;
}

// A letter text styled by a set's object entry (a plain colour or its gradient).
void LetterText(SvgWriter& svg, const wh::GlyphOutline& o, const SkinSpriteData& look, float k,
                float cx, float cy) {
    std::string d = PathData(o, k, cx, cy);
    if (look.direction == GradientDirection::Vertical ||
        look.direction == GradientDirection::Horizontal) {
        std::string id = svg.Id("g");
        bool v = look.direction == GradientDirection::Vertical;
        svg.Def(fmt::format(R"~(<linearGradient id="{}" x2="{}" y2="{}"><stop offset="0" )~"
                            R"~(stop-color="{}" stop-opacity="{:.3f}"/><stop offset="1" )~"
                            R"~(stop-color="{}" stop-opacity="{:.3f}"/></linearGradient>)~",
                            id, v ? 0 : 1, v ? 1 : 0, Hex(look.color1), look.color1.a,
                            Hex(look.color2), look.color2.a));
        svg.Draw(fmt::format(R"~(<path fill-rule="evenodd" fill="url(#{})" d="{}"/>)~", id, d));
        return;
    }
    svg.Draw(fmt::format(R"~(<path fill-rule="evenodd" fill="{}" fill-opacity="{:.3f}" d="{}"/>)~",
                         Hex(look.color1), look.color1.a, d));
}

// The skin's background as its template shows it: its picture (the look's own, else the
// template's), styled by the `bg` look, covering the card with its bottom edge showing.
void Background(SvgWriter& svg, const SkinData& skin) {
    const std::string& sprite = skin.bg.sprite.empty() ? skin.backgroundSprite : skin.bg.sprite;
    wh::SvgInfo info;
    if (sprite.empty() || svg.Picture(sprite, info).empty()) return;
    float scale = std::max(SIZE / float(info.width), SIZE / float(info.height));
    float w = float(info.width) * scale, h = float(info.height) * scale;
    Styled(svg, skin.bg, (SIZE - w) / 2, SIZE - h, w, h, sprite);
}

// A stage-select block holding four stage buttons: locked, playable, cleared, and cleared
// with its star.
void Block(SvgWriter& svg, const SkinData& skin) {
    const float x = 66, y = 20, side = 124, button = 44, gap = 10;
    StyledSet(svg, skin.stageSelectBlock, x, y, side);
    const SkinSpriteSet* looks[] = {&skin.stageSelectButtonLocked, &skin.stageSelectButtonUnlocked,
                                    &skin.stageSelectButtonCleared, &skin.stageSelectButtonCleared};
    float x0 = x + (side - 2 * button - gap) / 2, y0 = y + (side - 2 * button - gap) / 2;
    for (int i = 0; i < 4; ++i)
        StyledSet(svg, *looks[i], x0 + float(i % 2) * (button + gap),
                  y0 + float(i / 2) * (button + gap), button);
    const float star = 30;
    Styled(svg, skin.stageSelectButtonStar, x0 + button + gap + (button - star) / 2,
           y0 + button + gap + (button - star) / 2, star, star);
}

// Three letter panels of the tray with their letters.
void Panels(SvgWriter& svg, const SkinData& skin, const wh::GlyphBuilder& font) {
    const float side = 62, gap = 10, y = 164;
    const char letters[] = {'A', 'B', 'C'};
    float x = (SIZE - 3 * side - 2 * gap) / 2;
    for (char letter : letters) {
        StyledSet(svg, skin.panel, x, y, side);
        if (auto o = Outline(font, letter, svg)) {
            float k = side * 0.46f / o->capHeight;
            LetterText(svg, *o, skin.panel.objectData, k, x + side / 2, y + side / 2);
        }
        x += side + gap;
    }
}

// The texture of a font skin or decal as a pattern over a letter: one tile per cap height
// divided by the tiling, its bottom edge on the baseline and its left edge at the letter's
// left, as the face's texture coordinates lay it. "" without a texture.
std::string TexturePattern(SvgWriter& svg, const FontSkinData& data, const wh::GlyphOutline& o,
                           float k, float cx, float cy) {
    wh::SvgInfo info;
    if (data.tex.empty()) return {};
    std::string pic = svg.Picture(data.tex, info);
    if (pic.empty()) return {};
    float tw = o.capHeight * k / std::max(data.tiling.x, 0.01f);
    float th = o.capHeight * k / std::max(data.tiling.y, 0.01f);
    std::string id = svg.Id("x");
    svg.Def(
        fmt::format(R"~(<pattern id="{}" patternUnits="userSpaceOnUse" x="{}" y="{}" )~"
                    R"~(width="{}" height="{}"><use href="#{}" transform="scale({:.4f} {:.4f})"/>)~"
                    R"~(</pattern>)~",
                    id, Num(cx + o.baselineLeft.x * k), Num(cy - o.baselineLeft.y * k - th),
                    Num(tw), Num(th), pic, tw / float(info.width), th / float(info.height)));
    return id;
}

// One letter piece seen from the front: a soft shadow for its depth, the face (texture
// times the letter's colour) and the decal over it at its strength, as the letter shader
// mixes them.
void LetterPiece(SvgWriter& svg, const wh::GlyphOutline& o, const std::string& letter,
                 const FontSkinData& face, const FontSkinData* decal, float k, float cx, float cy) {
    std::string d = PathData(o, k, cx, cy);
    svg.Draw(fmt::format(
        R"~(<path fill-rule="evenodd" fill="#000" fill-opacity="0.25" transform="translate(5 6)" d="{}"/>)~",
        d));
    // An outline, half of it showing: white letters stay visible on the light card.
    svg.Draw(fmt::format(R"~(<path fill-rule="evenodd" fill="{0}" stroke="{0}" stroke-width="6" )~"
                         R"~(stroke-linejoin="round" d="{1}"/>)~",
                         CARD_STROKE, d));
    wh::Color color = face.GetAlphabetColor(letter).color;
    std::string tex = TexturePattern(svg, face, o, k, cx, cy);
    if (tex.empty())
        svg.Draw(
            fmt::format(R"~(<path fill-rule="evenodd" fill="{}" fill-opacity="{:.3f}" d="{}"/>)~",
                        Hex(color), color.a, d));
    else
        svg.Draw(fmt::format(R"~(<path fill-rule="evenodd" fill="url(#{})"{} d="{}"/>)~", tex,
                             svg.Tint(color), d));
    if (!decal || decal->value <= 0) return;
    std::string over = TexturePattern(svg, *decal, o, k, cx, cy);
    if (over.empty()) return;
    svg.Draw(fmt::format(
        R"~(<path fill-rule="evenodd" fill="url(#{})"{} opacity="{:.3f}" d="{}"/>)~", over,
        svg.Tint(decal->GetAlphabetColor(letter).color), std::min(decal->value, 1.0f), d));
}

bool SameColor(wh::Color a, wh::Color b) {
    return Byte(a.r) == Byte(b.r) && Byte(a.g) == Byte(b.g) && Byte(a.b) == Byte(b.b) &&
           Byte(a.a) == Byte(b.a);
}

// "A" alone, or "A" and "B" when the entry colours them apart (vowels and consonants).
std::vector<std::string> LettersToShow(const FontSkinData& face, const FontSkinData* decal) {
    bool apart = !SameColor(face.GetAlphabetColor("A").color, face.GetAlphabetColor("B").color);
    if (decal)
        apart = apart ||
                !SameColor(decal->GetAlphabetColor("A").color, decal->GetAlphabetColor("B").color);
    if (apart) return {"A", "B"};
    return {"A"};
}

}  // namespace

std::string SkinThumbnailSvg(const SkinData& skin, const std::string& contentDir,
                             std::string& why) {
    wh::GlyphBuilder font(wh::GlyphBuilder::DefaultFontPath());
    SvgWriter svg(contentDir);
    std::string clip = svg.Id("c");
    svg.Def(fmt::format(R"~(<clipPath id="{}"><rect {}/></clipPath>)~", clip, CARD));
    svg.Draw(fmt::format(R"~(<g clip-path="url(#{})">)~", clip));
    svg.Draw(fmt::format(R"~(<rect width="{0}" height="{0}" fill="#FFFFFF"/>)~", THUMBNAIL_SIZE));
    Background(svg, skin);
    Block(svg, skin);
    Panels(svg, skin, font);
    svg.Draw("</g>");
    svg.Draw(fmt::format(R"~(<rect {} fill="none" stroke="{}" stroke-width="6"/>)~", CARD,
                         Hex(skin.labelTextColor)));
    why = svg.why;
    return why.empty() ? svg.Document() : std::string();
}

std::string LetterThumbnailSvg(const FontSkinData& face, const FontSkinData* decal,
                               const std::string& contentDir, std::string& why) {
    wh::GlyphBuilder font(wh::GlyphBuilder::DefaultFontPath());
    SvgWriter svg(contentDir);
    std::vector<std::string> letters = LettersToShow(face, decal);
    std::vector<wh::GlyphOutline> outlines;
    for (auto& l : letters)
        if (auto o = Outline(font, l[0], svg)) outlines.push_back(std::move(*o));
    if (outlines.size() != letters.size()) {
        why = svg.why;
        return {};
    }
    svg.Draw(fmt::format(R"~(<rect {} fill="{}" stroke="{}" stroke-width="6"/>)~", CARD,
                         LETTER_CARD, CARD_STROKE));
    float cap = letters.size() == 1 ? 150.0f : 100.0f, gap = cap * 0.1f;
    float k = cap / outlines[0].capHeight, width = gap * float(outlines.size() - 1);
    for (auto& o : outlines) width += o.size.x * k;
    float x = (SIZE - width) / 2;
    for (size_t i = 0; i < outlines.size(); ++i) {
        float w = outlines[i].size.x * k;
        LetterPiece(svg, outlines[i], letters[i], face, decal, k, x + w / 2, SIZE / 2);
        x += w + gap;
    }
    why = svg.why;
    return why.empty() ? svg.Document() : std::string();
}

namespace {
constexpr uint32_t STORED_FORMAT = 1;
constexpr size_t MAX_STORED = 4096;            // entries: far above any catalogue
constexpr size_t MAX_STORED_TEXT = 16u << 20;  // bytes of one picture's text

// The pictures this run composed or found, by stem; the stored ones of the last start.
using Pictures = std::map<std::string, std::string>;

// The pictures depend on the whole content (catalogues and the SVGs they embed) and on the
// letter font; the build is the derived cache's own part of the key.
std::optional<wh::Hash128> StoredKey(const std::string& contentDir) {
    auto content = wh::RunContentFingerprint(contentDir);
    if (!content) return std::nullopt;
    wh::Hash128 font = wh::FontFileHash(wh::GlyphBuilder::DefaultFontPath());
    wh::Hasher h;
    for (uint64_t n : {content->lo, content->hi, font.lo, font.hi}) h.AddNumber(n);
    return h.Finish();
}

// One file per content folder, so two folders used in turn keep theirs.
std::string StoredName(const std::string& contentDir) {
    std::error_code ec;
    std::string abs = std::filesystem::absolute(contentDir, ec).lexically_normal().string();
    return "thumbnails-" + wh::HashBytes(abs).Hex().substr(0, 16) + ".bin";
}

std::optional<Pictures> ReadStored(const std::string& cacheDir, const std::string& name,
                                   const wh::Hash128& key) {
    auto payload = wh::DerivedCache::Read(cacheDir, name, STORED_FORMAT, key);
    if (!payload) return std::nullopt;
    wh::ByteReader r(*payload);
    size_t n = 0;
    if (!r.Count(n, MAX_STORED, 8)) return std::nullopt;
    Pictures out;
    for (size_t i = 0; i < n; ++i) {
        std::string stem, svg;
        if (!r.Text(stem, MAX_STORED_TEXT) || !r.Text(svg, MAX_STORED_TEXT)) return std::nullopt;
        out[std::move(stem)] = std::move(svg);
    }
    if (!r.Done()) return std::nullopt;
    return out;
}

void WriteStored(const std::string& cacheDir, const std::string& name, const wh::Hash128& key,
                 const Pictures& pictures) {
    wh::ByteWriter w;
    w.U32(uint32_t(pictures.size()));
    for (auto& [stem, svg] : pictures) {
        w.Text(stem);
        w.Text(svg);
    }
    wh::DerivedCache::Write(cacheDir, name, STORED_FORMAT, key, w.Bytes());
}

// One entry's picture: the stored one, else composed; registered, or the reason why not.
template <class Make>
void Generate(std::string& thumbnailSprite, const std::string& stem, const std::string& file,
              const std::string& path, wh::ContentErrors& errors, const Pictures* stored,
              Pictures& made, const Make& make) {
    if (!thumbnailSprite.empty()) return;  // an authored picture wins
    const std::string* known = nullptr;
    if (stored)
        if (auto it = stored->find(stem); it != stored->end()) known = &it->second;
    std::string why, svg = known ? *known : make(why);
    if (svg.empty()) {
        errors.Add(file, path, "no thumbnail can be made for this entry: " + why);
        return;
    }
    made[stem] = svg;
    thumbnailSprite = wh::ArtCache::AddGenerated(stem, std::move(svg));
}
}  // namespace

void MakeThumbnails(SkinCatalogues& c, const std::string& dir, wh::ContentErrors& errors,
                    const std::string& cacheDir) {
    std::optional<wh::Hash128> key = cacheDir.empty() ? std::nullopt : StoredKey(dir);
    std::string name = key ? StoredName(dir) : std::string();
    std::optional<Pictures> stored = key ? ReadStored(cacheDir, name, *key) : std::nullopt;
    const Pictures* found = stored ? &*stored : nullptr;
    Pictures made;
    size_t before = errors.Count();
    auto& skins = c.skins.skinDataList;
    for (size_t i = 0; i < skins.size(); ++i)
        Generate(skins[i]->thumbnailSprite, "skin-" + skins[i]->name, "skins/skins.json",
                 fmt::format("skinDataList[{}].thumbnailSprite", i), errors, found, made,
                 [&](std::string& why) { return SkinThumbnailSvg(*skins[i], dir, why); });
    auto& fonts = c.fontSkins.dataList;
    for (size_t i = 0; i < fonts.size(); ++i)
        Generate(
            fonts[i]->thumbnailSprite, "fontSkin-" + fonts[i]->name, "skins/fontskins.json",
            fmt::format("dataList[{}].thumbnailSprite", i), errors, found, made,
            [&](std::string& why) { return LetterThumbnailSvg(*fonts[i], nullptr, dir, why); });
    // A decal is shown over the letters of the first font skin, the one every player has.
    auto& decals = c.decals.dataList;
    for (size_t i = 0; i < decals.size(); ++i)
        Generate(decals[i]->thumbnailSprite, "decal-" + decals[i]->name, "skins/decals.json",
                 fmt::format("dataList[{}].thumbnailSprite", i), errors, found, made,
                 [&](std::string& why) {
                     if (fonts.empty()) {
                         why = "the font-skin catalogue has no entry to draw the decal on";
                         return std::string();
                     }
                     return LetterThumbnailSvg(*fonts[0], decals[i].get(), dir, why);
                 });
    // Written when one was missing from what was stored (or nothing was), and all were made.
    if (key && made != (stored ? *stored : Pictures{}) && errors.Count() == before)
        WriteStored(cacheDir, name, *key, made);
}

}  // namespace wordhook
