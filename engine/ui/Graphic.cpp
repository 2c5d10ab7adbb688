/*
 * Applies changes to UI elements and lays out their text. Setters store the new value and mark the
 * owning object changed, many of them returning early when nothing differs. Cut-outs register
 * themselves in their overlay graphic's list, which the hit test then walks. Text works lazily:
 * its setters only raise a dirty flag, and the next request for the layout wraps the string, then
 * places the lines in the element's rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutOut.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace wh {

// ---------------------------------------------------------------- Graphic

void Graphic::Awake() {
    rect_ = RectTransform::Of(GetObject());
    if (!rect_) rect_ = GetObject()->AddComponent<RectTransform>();
}

void Graphic::Changed() {
    if (GetObject()) GetObject()->MarkChanged();
}

void Graphic::SetColor(Color c) {
    // One bad channel rejects the whole colour, so the old one stays complete.
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a))
        return;
    if (SameBits(c, color_)) return;
    color_ = c;
    Changed();
}

void Graphic::SetTint(Color c) {
    if (SameBits(c, tint_)) return;
    tint_ = c;
    Changed();
}

bool Graphic::InCutOut(Vec2 screen) const {
    for (auto& h : cutOuts_) {
        CutOut* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        RectTransform* rt = RectTransform::Of(c->GetObject());
        // The point is converted into each cut-out's own local space, because its rectangle is
        // expressed there.
        if (rt && rt->LocalRect().Contains(rt->ScreenToLocal(screen))) return true;
    }
    return false;
}

// ---------------------------------------------------------------- CutOut

void CutOut::SetOverlay(Graphic* overlay) {
    // Must come before overlay_ is replaced: Detach finds the old graphic through that handle.
    Detach();
    overlay_ = overlay ? overlay->HandleAs<Graphic>() : Handle<Graphic>{};
    // While disabled only the handle is stored; OnEnable attaches later.
    if (IsActiveAndEnabled()) Attach();
}

void CutOut::OnEnable() {
    Attach();
}
void CutOut::OnDisable() {
    Detach();
}

void CutOut::Attach() {
    Graphic* g = overlay_.Get();
    // attached_ keeps a cut-out from being listed twice. With no overlay it stays false, so a
    // later SetOverlay can still attach.
    if (!g || attached_) return;
    g->cutOuts_.push_back(HandleAs<CutOut>());
    attached_ = true;
    g->Changed();
}

void CutOut::Detach() {
    if (!attached_) return;
    attached_ = false;
    if (Graphic* g = overlay_.Get()) {
        // Removes this cut-out's entry and also sweeps out handles whose cut-outs are no longer
        // live.
        std::erase_if(g->cutOuts_,
                      [this](const Handle<CutOut>& h) { return h.Raw() == this || !h.Live(); });
        g->Changed();
    }
}

// ---------------------------------------------------------------- CanvasGroup

void CanvasGroup::SetAlpha(float a) {
    // Tested before the clamp, since comparisons with NaN are false and the clamp would not
    // replace it. Infinities do clamp, to 0 or 1.
    if (std::isnan(a)) return;
    a = std::clamp(a, 0.0f, 1.0f);
    if (SameBits(a, alpha_)) return;
    alpha_ = a;
    if (GetObject()) GetObject()->MarkChanged();
}

void Gradient::SetDirection(Direction d) {
    if (d == direction_) return;
    direction_ = d;
    if (GetObject()) GetObject()->MarkChanged();
}

void Gradient::SetColors(Color first, Color second) {
    if (SameBits(first, color1_) && SameBits(second, color2_)) return;
    color1_ = first, color2_ = second;
    if (GetObject()) GetObject()->MarkChanged();
}

// ---------------------------------------------------------------- Image

void Image::SetSprite(const std::string& path) {
    // The info is fetched even for the same path, so a change in the sprite's size, border or
    // availability still gets through the comparison below.
    SpriteInfo info = path.empty() ? SpriteInfo{} : GetSpriteInfo(path);
    if (path == sprite_ && info.found == info_.found && SameBits(info.width, info_.width) &&
        SameBits(info.height, info_.height) && info.border == info_.border)
        return;
    sprite_ = path;  // into the capacity it has: a blink between two sprites allocates nothing
    // The slot still holds the previous sprite; emptying it puts its generation back to 0, which
    // means unresolved.
    ResetRenderCache();
    info_ = info;
    Changed();
}

void Image::SetType(Type t) {
    if (t == type_) return;
    type_ = t;
    Changed();
}

void Image::SetSliceBorder(Border b) {
    border_ = b;
    // From here on SliceBorder returns the explicit border, even after another sprite is set.
    hasBorder_ = true;
    Changed();
}

void Image::SetNativeSize() {
    if (RectTransform* rt = RectTransform::Of(GetObject())) rt->SetSize(NaturalSize());
}

// ---------------------------------------------------------------- MeshGraphic

void MeshGraphic::SetMesh(std::vector<UiVertex> vertices, std::vector<uint16_t> indices) {
    // Stored first, because the index checks below compare against the new vertex count.
    vertices_ = std::move(vertices);
    indices_.clear();
    // Takes whole triples only: with 7 indices, triangles start at 0 and 3 and the seventh index
    // is dropped.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices_.size() && indices[i + 1] < vertices_.size() &&
            indices[i + 2] < vertices_.size())
            indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
    Changed();
}

// ---------------------------------------------------------------- Text

void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
    Changed();
}

void Text::SetFontSize(float px) {
    if (!std::isfinite(px) || px <= 0 || SameBits(px, fontSize_)) return;
    fontSize_ = px, dirty_ = true;
    Changed();
}

void Text::SetAlignment(TextAlign a) {
    if (a == align_) return;
    align_ = a, dirty_ = true;
    Changed();
}
void Text::SetWrap(bool on) {
    if (on == wrap_) return;
    wrap_ = on, dirty_ = true;
    Changed();
}
void Text::SetFontPath(std::string path) {
    fontPath_ = std::move(path), dirty_ = true;
    // The slot can keep a label's fonts, so a new path must clear it; text, size and alignment
    // changes leave it alone.
    ResetRenderCache();
    Changed();
}

const TextLayout& Text::Layout() const {
    RectTransform* rt = RectTransform::Of(GetObject());
    Rect r = rt ? rt->LocalRect() : Rect{};
    // Compares the whole rectangle, not just its width: line positions also depend on its origin
    // and height.
    if (dirty_ || !(r == builtRect_)) {
        Build(r.w);
        builtRect_ = r;
        dirty_ = false;
    }
    return layout_;
}

// Measures the text unwrapped: the widest line between newlines, by the number of such lines.
// Empty text still counts as one line high.
Vec2 Text::PreferredSize() const {
    Font* f = Font::Get(fontPath_);
    if (!f) return {};
    float w = 0;
    int lines = 1;
    size_t start = 0;
    for (;;) {
        size_t nl = text_.find('\n', start);
        // On the last line nl is npos, and the huge count is cut by substr to the rest of the
        // text.
        w = std::max(w, f->Measure(std::string_view(text_).substr(start, nl - start), fontSize_));
        if (nl == std::string::npos) break;
        start = nl + 1;
        ++lines;
    }
    return {w, f->LineHeight(fontSize_) * float(lines)};
}

namespace {
// Greedy word wrap of one paragraph into `out`; a word wider than the line is split.
void WrapParagraph(Font& f, float size, std::string_view para, float maxW, bool wrap,
                   std::vector<TextLine>& out) {
    if (!wrap || maxW <= 0) {
        out.push_back({std::string(para), 0, 0, f.Measure(para, size)});
        return;
    }
    std::string line;
    size_t i = 0;
    // Using <= lets an empty paragraph, or the empty word after a trailing space, take one pass.
    while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        std::string_view word =
            para.substr(i, sp == std::string_view::npos ? std::string_view::npos : sp - i);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // An empty line accepts a word of any width; the loop below then cuts it down.
        if (line.empty() || f.Measure(candidate, size) <= maxW) {
            line = candidate;
        } else {
            out.push_back({line, 0, 0, f.Measure(line, size)});
            line = std::string(word);
        }
        // With 30-pixel glyphs, no kerning and a 100-pixel limit, a seven-letter word yields lines
        // of 3 and 3 letters, and the last letter stays in line for the next word to join.
        while (f.Measure(line, size) > maxW && line.size() > 1) {  // split an over-long word
            size_t cut = 0, k = 0;
            while (k < line.size()) {
                size_t next = k;
                Font::NextCodePoint(line, next);
                // The first code point is taken whatever its width, so each cut makes progress and
                // never lands inside a UTF-8 sequence.
                if (cut > 0 && f.Measure(std::string_view(line).substr(0, next), size) > maxW)
                    break;
                cut = k = next;
            }
            // A single multi-byte glyph wider than the limit cannot be split and stays whole.
            if (cut == 0 || cut >= line.size()) break;
            out.push_back({line.substr(0, cut), 0, 0, f.Measure(line.substr(0, cut), size)});
            line = line.substr(cut);
        }
        if (sp == std::string_view::npos) break;
        i = sp + 1;
    }
    out.push_back({line, 0, 0, f.Measure(line, size)});
}
}  // namespace

void Text::Build(float width) const {
    layout_.lines.clear();  // keeps its room: a counting label lays out again every frame
    layout_.lineHeight = layout_.ascender = layout_.width = layout_.height = 0;
    Font* f = Font::Get(fontPath_);
    if (!f) return;
    layout_.lineHeight = f->LineHeight(fontSize_);
    layout_.ascender = f->Ascender(fontSize_);
    size_t start = 0;
    std::string_view all(text_);
    for (;;) {
        size_t nl = all.find('\n', start);
        // Each paragraph adds at least one line, so blank lines keep their height.
        WrapParagraph(*f, fontSize_,
                      all.substr(start, nl == std::string_view::npos ? nl : nl - start), width,
                      wrap_, layout_.lines);
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    RectTransform* rt = RectTransform::Of(GetObject());
    Rect r = rt ? rt->LocalRect() : Rect{};
    float total = layout_.lineHeight * float(layout_.lines.size());
    layout_.height = total;
    // The alignment value is read as a 3 by 3 grid: 5 gives column 2 and row 1, right and middle.
    int col = int(align_) % 3, row = int(align_) / 3;
    // y points up and r.y is the bottom edge. For r.y -50, height 100 and total 40, top is 50, 20
    // or -10 for rows 0, 1 and 2.
    float top = row == 0 ? r.y + r.h : row == 1 ? r.y + (r.h + total) / 2 : r.y + total;
    // Centre the ascender-descender box of each line in its line box.
    float pad = (layout_.lineHeight - layout_.ascender - f->Descender(fontSize_)) / 2;
    for (size_t i = 0; i < layout_.lines.size(); ++i) {
        TextLine& l = layout_.lines[i];
        layout_.width = std::max(layout_.width, l.width);
        l.x = col == 0 ? r.x : col == 1 ? r.x + (r.w - l.width) / 2 : r.x + r.w - l.width;
        // With top 20, line height 40, ascender 28 and descender 8, pad is 2 and the first two
        // baselines are -10 and -50.
        l.baseline = top - float(i) * layout_.lineHeight - pad - layout_.ascender;
    }
}

}  // namespace wh
