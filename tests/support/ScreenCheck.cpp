#include "tests/support/ScreenCheck.h"

#include "app/CommandLine.h"
#include "app/GameModules.h"
#include "engine/core/CameraView.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenMapping.h"
#include "engine/driver/Driver.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace whtest {
namespace {
using json = nlohmann::json;

// A pixel counts as part of a label where the two frames differ by more than this, in any
// channel (0..255): below it lie rounding and the renderer's dithering.
constexpr int INK_THRESHOLD = 12;
// A label's core: its pixels whose difference is at least this share of its largest one,
// the glyphs' full strokes rather than their antialiased edges.
constexpr double CORE_SHARE = 0.8;
// The share of a label's core that may fall below the contrast it needs: a stroke end over a
// lighter speck is not a label a player cannot read.
constexpr double CORE_SLACK = 0.2;
// Room a label's ink may take beyond its plate's edge, reference pixels (antialiasing).
constexpr float PLATE_SLACK = 2;
// Pixels of a label's antialiased edge that may touch its plate's ring.
constexpr int RING_SLACK = 4;
// A covering graphic fainter than this (colour alpha × fading groups) covers nothing.
constexpr float FAINT = 0.05f;
// What covers less than this (reference pixels²) hides nothing of a built letter (about 200
// pixels across): a piece of confetti passing.
constexpr float SPECK = 60 * 60;
// The band along a scroll view's lower edge, as a share of its height, where a sign that the
// view goes on must lie.
constexpr float MORE_EDGE = 0.1f;

bool Under(const wh::Object* o, const wh::Object* root) {
    for (; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

const wh::Object* NamedAncestor(const wh::Object* o, const std::string& name) {
    for (; o; o = o->Parent())
        if (o->Name() == name) return o;
    return nullptr;
}

// True when the nearest button above `o` cannot be pressed now.
bool OnInactiveButton(const wh::Object* o) {
    for (; o; o = o->Parent())
        if (auto* b = o->GetComponent<wh::Button>()) return !b->IsInteractable();
    return false;
}

// The scroll view an element scrolls in, if any.
const wh::Object* ScrollerOf(const wh::Object* o) {
    for (; o; o = o->Parent())
        if (o->GetComponent<wh::ScrollRect>()) return o;
    return nullptr;
}

std::string Rect4(const wh::Rect& r) {
    return fmt::format("[{:.0f}, {:.0f}, {:.0f}, {:.0f}]", r.x, r.y, r.w, r.h);
}

// One element of the frame as the checks see it, in draw order.
struct Element {
    wh::Object* object = nullptr;
    wh::Graphic* graphic = nullptr;
    wh::Rect bounds;  // screen reference pixels
    wh::Rect clip;    // the masks' clip, or the screen
    float alpha = 1;  // fading groups × colour alpha
    bool interactable = false;
    size_t order = 0;
};

// The frame's pixels, top row first.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int y) const { return &px[(size_t(y) * size_t(w) + size_t(x)) * 4]; }
};

bool Visible(const wh::Rect& r) {
    return r.w > 0.5f && r.h > 0.5f;
}
}  // namespace

double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
    auto lin = [](uint8_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double ContrastRatio(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<ScreenShape> DefaultShapes() {
    return {{"9:16", 1080, 1920, true}, {"9:21", 1080, 2520, true}};
}

std::vector<ScreenShape> AllShapes() {
    return {{"9:16 phone", 1080, 1920, true},   {"9:19.5 phone", 1080, 2340, true},
            {"9:21 phone", 1080, 2520, true},   {"3:4 phone", 1080, 1440, true},
            {"9:16 tablet", 1536, 2731, false}, {"9:19.5 tablet", 1536, 3328, false},
            {"9:21 tablet", 1536, 3584, false}, {"3:4 tablet", 1536, 2048, false}};
}

std::vector<std::string> ShippedSkins() {
    std::ifstream in(std::string(WORDHOOK_SOURCE_DIR) + "/content/skins/skins.json");
    json j = json::parse(in, nullptr, false);
    std::vector<std::string> names;
    if (j.is_object())
        for (const json& s : j["skinDataList"]) names.push_back(s.value("name", ""));
    return names;
}

std::string ScreenCase::Name() const {
    return fmt::format("{} / {} / {} / {}", scene, state, skin, shape);
}

struct ScreenGame::Impl {
    std::unique_ptr<wh::Runtime> rt;
    ScreenShape shape;
    bool open = false;

    ~Impl() {
        if (!rt) return;
        rt->Shutdown();
        wordhook::GameModules::Shutdown();
        rt.reset();
    }

    Frame Render() {
        auto& r = wh::RenderSystem::Get();
        r.CaptureNextFrame();
        r.RenderPhase();
        Frame f;
        std::string error;
        r.Backend().ReadPixels(f.px, f.w, f.h, error);
        return f;
    }

    std::vector<Element> Elements() {
        std::vector<Element> out;
        const wh::Rect screen{0, 0, wh::REFERENCE_WIDTH, wh::REFERENCE_HEIGHT};
        wh::UiSystem::Walk([&](const wh::UiNode& n) {
            if (!n.rect || n.alpha <= 0) return;
            auto* b = n.object->GetComponent<wh::Button>();
            if (!n.graphic && !b) return;
            Element e;
            e.object = n.object;
            e.graphic = n.graphic;
            e.bounds = wh::ScreenBounds(n);
            e.clip = n.clipped ? n.clip.Intersect(screen) : screen;
            e.alpha = n.alpha * (n.graphic ? n.graphic->GetColor().a : 1);
            e.interactable = b && b->IsInteractable() && n.interactable && n.catchesInput;
            e.order = out.size();
            if (Visible(e.bounds.Intersect(e.clip))) out.push_back(e);
        });
        return out;
    }
};

ScreenGame::ScreenGame() : impl_(std::make_unique<Impl>()) {}
ScreenGame::~ScreenGame() = default;

bool ScreenGame::Open(const ScreenShape& shape, const std::string& skin, const json& prefs,
                      std::string& error) {
    impl_->shape = shape;
    wordhook::Options o;
    o.headless = true;
    o.render = "gl";
    o.width = shape.width;
    o.height = shape.height;
    o.seed = 7;
    wh::RuntimeConfig cfg;
    cfg.headless = true;
    cfg.contentDir = std::string(WORDHOOK_SOURCE_DIR) + "/content";
    const char* data = std::getenv("XDG_DATA_HOME");
    cfg.dataDir = std::string(data ? data : "/tmp") + "/screen-check";
    std::filesystem::remove_all(cfg.dataDir);  // every game starts from its own record
    impl_->rt = std::make_unique<wh::Runtime>(cfg);
    if (wordhook::GameModules::Register(*impl_->rt, o) != 0) {
        error = "the game's modules did not start (no GL context?)";
        return false;
    }
    // Only the frames the checks look at are drawn.
    wh::RenderSystem::Get().SetDrawEveryFrame(false);
    auto& store = wh::Prefs::Store();
    store.SetString("CURRENT_SKIN_NAME", skin);
    for (auto it = prefs.begin(); it != prefs.end(); ++it) {
        if (it->is_number_integer())
            store.SetInt(it.key(), it->get<int64_t>());
        else
            store.SetString(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
    }
    store.Save();
    impl_->rt->Start();
    impl_->open = true;
    return true;
}

std::vector<std::string> ScreenGame::Drive(const std::vector<json>& commands) {
    std::string lines;
    for (const json& c : commands) lines += c.dump() + "\n";
    std::istringstream in(lines);
    std::ostringstream out;
    wh::Driver::Run(in, out);
    std::vector<std::string> errors;
    std::istringstream printed(out.str());
    for (std::string line; std::getline(printed, line);)
        if (line.find("\"error\"") != std::string::npos) errors.push_back(line);
    return errors;
}

std::string ScreenGame::SceneName() const {
    return impl_->rt->ActiveScene().Name();
}

bool ScreenGame::Save(const std::string& png, std::string& error) {
    impl_->Render();
    return wh::RenderSystem::Get().SavePng(png, error);
}

namespace {

// The pixel rectangle of a reference rectangle in a frame.
struct PixelBox {
    int x0, y0, x1, y1;
};

PixelBox ToPixels(const wh::Rect& r, const Frame& f) {
    wh::ScreenMapping m = wh::ScreenMapping::ForWindow(float(f.w), float(f.h));
    wh::Vec2 a = m.ReferenceToWindow({r.x, r.y}), b = m.ReferenceToWindow({r.x + r.w, r.y + r.h});
    return {std::clamp(int(std::floor(a.x)), 0, f.w), std::clamp(int(std::floor(a.y)), 0, f.h),
            std::clamp(int(std::ceil(b.x)), 0, f.w), std::clamp(int(std::ceil(b.y)), 0, f.h)};
}

// What a label's pixels say: where its ink lies (reference pixels) and the contrast its core
// keeps against the frame without it.
struct Ink {
    bool any = false;
    wh::Rect box;
    double contrast = 21;  // the core's (CORE_SLACK)-quantile
};

Ink Measure(const Frame& with, const Frame& without, const wh::Rect& area) {
    Ink ink;
    PixelBox p = ToPixels(area, with);
    int maxDiff = 0;
    std::vector<std::pair<int, double>> pixels;  // difference, contrast
    int x0 = p.x1, y0 = p.y1, x1 = p.x0, y1 = p.y0;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
            const uint8_t* a = with.At(x, y);
            const uint8_t* b = without.At(x, y);
            int d = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
            if (d <= INK_THRESHOLD) continue;
            maxDiff = std::max(maxDiff, d);
            x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1),
            y1 = std::max(y1, y + 1);
            pixels.push_back({d, ContrastRatio(RelativeLuminance(a[0], a[1], a[2]),
                                               RelativeLuminance(b[0], b[1], b[2]))});
        }
    if (pixels.empty()) return ink;
    ink.any = true;
    wh::ScreenMapping m = wh::ScreenMapping::ForWindow(float(with.w), float(with.h));
    wh::Vec2 a = m.WindowToReference({float(x0), float(y0)});
    wh::Vec2 b = m.WindowToReference({float(x1), float(y1)});
    ink.box = {a.x, a.y, b.x - a.x, b.y - a.y};
    std::vector<double> core;
    for (auto& [d, c] : pixels)
        if (d >= CORE_SHARE * maxDiff) core.push_back(c);
    size_t k = size_t(CORE_SLACK * double(core.size()));
    std::nth_element(core.begin(), core.begin() + long(k), core.end());
    ink.contrast = core[k];
    return ink;
}

// The picture a label sits on: its nearest ancestor (or the label's own object's sibling
// drawn just before it) that shows an image smaller than the screen.
const Element* PlateOf(const Element& label, const std::vector<Element>& all) {
    const Element* best = nullptr;
    for (const Element& e : all) {
        if (e.order >= label.order || !e.graphic || e.alpha < FAINT) continue;
        if (e.graphic->GetKind() != wh::Graphic::Kind::Image) continue;
        if (!Under(label.object, e.object->Parent() ? e.object->Parent() : e.object)) continue;
        if (e.bounds.w >= wh::REFERENCE_WIDTH - 1 && e.bounds.h >= wh::REFERENCE_HEIGHT - 1)
            continue;
        wh::Rect o = e.bounds.Intersect(label.bounds);
        if (o.w * o.h < 0.5f * label.bounds.w * label.bounds.h) continue;
        // The last drawn before the label lies right under it; an earlier one of the same
        // size is the plate that this one rings.
        bool rings = best && best->bounds.Intersect(e.bounds).w >= e.bounds.w - 1 &&
                     best->bounds.Intersect(e.bounds).h >= e.bounds.h - 1 &&
                     std::abs(best->bounds.w - e.bounds.w) <= 1 &&
                     std::abs(best->bounds.h - e.bounds.h) <= 1;
        if (!rings) best = &e;
    }
    return best;
}

// Pixels of `box` where a label's ink lies on its plate's ring: the label changed the pixel
// and the ring is drawn there.
int InkOnRing(const Frame& with, const Frame& without, const Frame& noRings, const wh::Rect& box) {
    PixelBox p = ToPixels(box, with);
    auto differ = [](const uint8_t* a, const uint8_t* b) {
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) >
               INK_THRESHOLD;
    };
    int n = 0;
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x)
            if (differ(with.At(x, y), without.At(x, y)) &&
                differ(without.At(x, y), noRings.At(x, y)))
                ++n;
    return n;
}

// The share of two equal-sized pixel boxes (the smaller's size when they differ by a rounding)
// where they differ plainly: by more than VISIBLE in some channel, pixel by pixel.
double VisibleDifference(const Frame& f, const PixelBox& a, const PixelBox& b) {
    int w = std::min(a.x1 - a.x0, b.x1 - b.x0), h = std::min(a.y1 - a.y0, b.y1 - b.y0);
    if (w <= 0 || h <= 0) return 0;
    long n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = f.At(a.x0 + x, a.y0 + y);
            const uint8_t* q = f.At(b.x0 + x, b.y0 + y);
            if (std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) >
                VISIBLE)
                ++n;
        }
    return double(n) / (double(w) * double(h));
}

bool Inside(const wh::Rect& in, const wh::Rect& out, float slack) {
    return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
           in.y + in.h <= out.y + out.h + slack;
}

// Groups of labels whose rectangles do not touch: each group is drawn alone over the frame
// without labels, so no label's ink is taken for another's.
std::vector<std::vector<size_t>> Apart(const std::vector<const Element*>& labels) {
    std::vector<std::vector<size_t>> groups;
    for (size_t i = 0; i < labels.size(); ++i) {
        bool placed = false;
        for (auto& g : groups) {
            bool clear = std::none_of(g.begin(), g.end(), [&](size_t j) {
                return Visible(labels[i]->bounds.Intersect(labels[j]->bounds));
            });
            if (clear) {
                g.push_back(i);
                placed = true;
                break;
            }
        }
        if (!placed) groups.push_back({i});
    }
    return groups;
}

}  // namespace

std::vector<std::string> ScreenGame::Check(const ScreenCase& c, const StateRules& rules) {
    std::vector<std::string> found;
    auto say = [&](const std::string& what) { found.push_back(c.Name() + ": " + what); };
    std::vector<Element> all = impl_->Elements();
    const wh::Object* modal = nullptr;
    if (!rules.modal.empty())
        for (const Element& e : all)
            if (const wh::Object* m = NamedAncestor(e.object, rules.modal)) modal = m;
    size_t modalFirst = all.size();
    for (const Element& e : all)
        if (modal && Under(e.object, modal)) modalFirst = std::min(modalFirst, e.order);
    if (!rules.modal.empty() && !modal) say("no open \"" + rules.modal + "\" to take the taps");

    // Labels: those a player can see, not under an open modal (that is not theirs to show).
    std::vector<const Element*> labels;
    for (const Element& e : all) {
        auto* t = dynamic_cast<wh::Text*>(e.graphic);
        if (!t || e.alpha < 0.5f || t->GetText().find_first_not_of(" \n") == std::string::npos)
            continue;
        if (modal && !Under(e.object, modal)) continue;
        // Scrolled partly out of its view: the rest of it is a swipe away.
        if (ScrollerOf(e.object) && !Inside(e.bounds, e.clip, 0.5f)) continue;
        labels.push_back(&e);
    }
    std::vector<wh::Color> colours;
    for (const Element* l : labels) {
        colours.push_back(l->graphic->GetColor());
        wh::Color hidden = colours.back();
        hidden.a = 0;
        l->graphic->SetColor(hidden);
    }
    Frame without = impl_->Render();
    // A plate's ring: the images drawn over the plate, under its label, covering it whole.
    // Their pixels, found by drawing the frame once more without them, are no place for ink.
    std::vector<const Element*> plates(labels.size(), nullptr);
    std::vector<wh::Graphic*> rings;
    for (size_t i = 0; i < labels.size(); ++i) {
        plates[i] = PlateOf(*labels[i], all);
        if (!plates[i]) continue;
        for (const Element& e : all)
            if (e.order > plates[i]->order && e.order < labels[i]->order && e.graphic &&
                e.graphic->GetKind() == wh::Graphic::Kind::Image &&
                Inside(plates[i]->bounds, e.bounds, 1) && Inside(e.bounds, plates[i]->bounds, 1) &&
                std::find(rings.begin(), rings.end(), e.graphic) == rings.end())
                rings.push_back(e.graphic);
    }
    std::vector<wh::Color> ringColours;
    for (wh::Graphic* g : rings) {
        ringColours.push_back(g->GetColor());
        g->SetColor({0, 0, 0, 0});
    }
    Frame noRings = rings.empty() ? Frame{} : impl_->Render();
    for (size_t i = 0; i < rings.size(); ++i) rings[i]->SetColor(ringColours[i]);
    for (const auto& group : Apart(labels)) {
        for (size_t i : group) labels[i]->graphic->SetColor(colours[i]);
        Frame with = impl_->Render();
        for (size_t i : group) {
            const Element& l = *labels[i];
            auto* t = static_cast<wh::Text*>(l.graphic);
            std::string who = fmt::format("\"{}\" ({})", t->GetText(), l.object->Path());
            wh::Rect area = l.bounds.Intersect(l.clip);
            // The ink is looked for a little beyond the label's own rectangle: a line that
            // runs over its edge shows there.
            wh::Rect around{area.x - 40, area.y - 20, area.w + 80, area.h + 40};
            Ink ink = Measure(with, without, around.Intersect(l.clip));
            if (!ink.any) continue;
            double need = t->FontSize() >= LARGE_TEXT ? 3.0 : 4.5;
            // The word of a button that cannot be pressed (a locked stage) may be faint.
            if (ink.contrast < need && !OnInactiveButton(l.object))
                say(fmt::format("{} contrast {:.2f}:1 against what is drawn behind it, needs {}:1",
                                who, ink.contrast, need));
            wh::Vec2 want = t->PreferredSize();
            const wh::Rect& box = l.bounds;
            if (!t->Wrap() && want.x > box.w + 1)
                say(fmt::format("{} is cut: it needs {:.0f} px, its rectangle has {:.0f}", who,
                                want.x, box.w));
            if (!Inside(ink.box, l.clip, PLATE_SLACK) || !Inside(l.bounds, l.clip, 0.5f))
                say(fmt::format("{} {} is cut by its mask {}: its ink {}", who, Rect4(l.bounds),
                                Rect4(l.clip), Rect4(ink.box)));
            if (const Element* plate = plates[i]) {
                if (!Inside(ink.box, plate->bounds, PLATE_SLACK))
                    say(fmt::format("{} runs off its plate {} {}: its ink {}", who,
                                    plate->object->Path(), Rect4(plate->bounds), Rect4(ink.box)));
                else if (!noRings.px.empty())
                    if (int n = InkOnRing(with, without, noRings, ink.box); n > RING_SLACK)
                        say(fmt::format("{} runs onto its plate's ring: {} of its pixels", who, n));
            }
        }
        for (size_t i : group) {
            wh::Color hidden = colours[i];
            hidden.a = 0;
            labels[i]->graphic->SetColor(hidden);
        }
    }
    for (size_t i = 0; i < labels.size(); ++i) labels[i]->graphic->SetColor(colours[i]);

    // Buttons: room for a finger, nothing over them, and under a modal no tap of their own.
    for (const Element& b : all) {
        if (!b.interactable) continue;
        std::string who = b.object->Path();
        const wh::Object* scroller = ScrollerOf(b.object);
        wh::Rect seen = b.bounds.Intersect(b.clip);
        if (!Inside(b.bounds, b.clip, 0.5f)) continue;  // scrolled partly away: not offered
        bool meant = std::find(rules.overModal.begin(), rules.overModal.end(), b.object->Name()) !=
                     rules.overModal.end();
        if (modal && !Under(b.object, modal) && !meant) {
            wh::Object* hit = wh::UiEventSystem::TopmostHit(seen.Center());
            if (hit && !Under(hit, modal))
                say(fmt::format("{} {} still takes a tap under the open {} ({} on top)", who,
                                Rect4(b.bounds), rules.modal, hit->Path()));
            else if (b.order > modalFirst)
                say(fmt::format("{} {} is drawn over the open {}", who, Rect4(b.bounds),
                                rules.modal));
            continue;
        }
        // A backdrop that closes what it dims lies under that by design.
        if (b.bounds.w >= wh::REFERENCE_WIDTH - 1 && b.bounds.h >= wh::REFERENCE_HEIGHT - 1)
            continue;
        if (impl_->shape.phone && (b.bounds.w < MIN_TOUCH - 0.5f || b.bounds.h < MIN_TOUCH - 0.5f))
            say(fmt::format("{} is {:.0f}x{:.0f} px, a finger needs {:.0f} square", who, b.bounds.w,
                            b.bounds.h, MIN_TOUCH));
        for (const Element& e : all) {
            if (e.order <= b.order || !e.graphic || e.alpha < FAINT) continue;
            if (Under(e.object, b.object)) continue;
            // Stage buttons scrolled under the fixed header strip are out of the player's way.
            if (scroller && !Under(e.object, scroller)) continue;
            if (e.bounds.w >= wh::REFERENCE_WIDTH - 1 && e.bounds.h >= wh::REFERENCE_HEIGHT - 1 &&
                !e.graphic->RaycastTarget())
                continue;  // a full-screen tint that lets taps through
            // What takes taps covers at any size; a badge on a corner that lets them through
            // is a decoration, confetti over the middle is not.
            float share = e.graphic->RaycastTarget() ? 0.02f : 0.15f;
            wh::Rect over = e.bounds.Intersect(e.clip).Intersect(seen);
            if (Visible(over) && over.w * over.h > share * seen.w * seen.h) {
                say(fmt::format("{} {} is covered by {} {}", who, Rect4(b.bounds), e.object->Path(),
                                Rect4(over)));
                break;
            }
        }
    }

    // A button's caption stays clear: nothing drawn over its words, and nothing laid between
    // them and the screen's backdrop that does not hold them whole (a plate does; confetti
    // does not). Both break the word up for the eye. What scrolls passes under fixed controls.
    for (const Element& b : all) {
        if (!b.interactable || (modal && !Under(b.object, modal))) continue;
        if (!Inside(b.bounds, b.clip, 0.5f)) continue;
        size_t backdrop = 0;  // the screen-wide picture the button's screen is drawn on
        for (const Element& e : all)
            if (e.order < b.order && e.bounds.w >= wh::REFERENCE_WIDTH - 1 &&
                e.bounds.h >= wh::REFERENCE_HEIGHT - 1)
                backdrop = e.order;
        for (const Element& l : all) {
            auto* t = dynamic_cast<wh::Text*>(l.graphic);
            if (!t || l.alpha < 0.5f || !Under(l.object, b.object)) continue;
            if (t->GetText().find_first_not_of(" \n") == std::string::npos) continue;
            // The words' own box: the text's size, centred in its rectangle.
            wh::Vec2 want = t->PreferredSize();
            wh::Vec2 mid = l.bounds.Center();
            float w = std::min(want.x, l.bounds.w), h = std::min(want.y, l.bounds.h);
            wh::Rect words = wh::Rect{mid.x - w / 2, mid.y - h / 2, w, h}.Intersect(l.clip);
            for (const Element& e : all) {
                if (e.order <= backdrop || &e == &l || !e.graphic || e.alpha < FAINT ||
                    Under(e.object, b.object))
                    continue;
                if (e.order < l.order && Inside(words, e.bounds, 1)) continue;  // its plate
                if (const wh::Object* s = ScrollerOf(e.object); s && !Under(b.object, s)) continue;
                wh::Rect over = e.bounds.Intersect(e.clip).Intersect(words);
                if (!Visible(over)) continue;
                say(fmt::format("the caption \"{}\" of {} is {} by {} {}", t->GetText(),
                                b.object->Path(), e.order > l.order ? "covered" : "cluttered",
                                e.object->Path(), Rect4(over)));
                break;
            }
        }
    }

    // A view that goes on below its lower edge shows it: something drawn over that edge,
    // across the view (a shade, a hint), so a card cut there reads as one that continues.
    for (const Element& v : all) {
        if (!v.object->GetComponent<wh::ScrollRect>()) continue;
        wh::Rect view = v.bounds.Intersect(v.clip);
        float bottom = view.y + view.h;
        // Cut by the screen's own edge, a list reads as going on, as everything on a phone does.
        if (bottom >= wh::REFERENCE_HEIGHT - 1) continue;
        bool more = std::any_of(all.begin(), all.end(), [&](const Element& e) {
            return e.order > v.order && Under(e.object, v.object) &&
                   e.bounds.y + e.bounds.h > bottom + 1;
        });
        if (!more) continue;
        wh::Rect edge{view.x, bottom - MORE_EDGE * view.h, view.w, MORE_EDGE * view.h};
        bool shown = std::any_of(all.begin(), all.end(), [&](const Element& e) {
            if (e.order <= v.order || Under(e.object, v.object) || !e.graphic || e.alpha < FAINT)
                return false;
            wh::Rect over = e.bounds.Intersect(e.clip).Intersect(edge);
            return Visible(over) && over.w >= 0.8f * view.w;
        });
        if (!shown)
            say(fmt::format("{} {} goes on below its lower edge with nothing there to show it",
                            v.object->Path(), Rect4(view)));
    }

    // Pictures of different entries tell them apart, whatever is laid over them.
    if (!rules.distinctPictures.empty()) {
        std::vector<const Element*> pictures;
        for (const Element& e : all) {
            auto* image = dynamic_cast<wh::Image*>(e.graphic);
            if (image && e.object->Name() == rules.distinctPictures &&
                Inside(e.bounds, e.clip, 0.5f))
                pictures.push_back(&e);
        }
        Frame frame = pictures.size() > 1 ? impl_->Render() : Frame{};
        for (size_t i = 0; i < pictures.size(); ++i)
            for (size_t j = i + 1; j < pictures.size(); ++j) {
                auto* a = static_cast<wh::Image*>(pictures[i]->graphic);
                auto* b = static_cast<wh::Image*>(pictures[j]->graphic);
                if (a->Sprite() == b->Sprite()) continue;
                double d = VisibleDifference(frame, ToPixels(pictures[i]->bounds, frame),
                                             ToPixels(pictures[j]->bounds, frame));
                if (d < DISTINCT)
                    say(fmt::format(
                        "{} ({}) and {} ({}) differ plainly in {:.1f}% of their "
                        "pixels, a player tells them apart from {:.0f}%",
                        pictures[i]->object->Path(), a->Sprite(), pictures[j]->object->Path(),
                        b->Sprite(), 100 * d, 100 * DISTINCT));
            }
    }

    // The word the player built stays in view above the screen that celebrates it.
    if (rules.wordInView)
        if (auto* gm = wordhook::GameManager::Instance(); gm && gm->targetCamera)
            for (auto& h : gm->alphabetObjects) {
                if (!h) continue;
                wh::Vec3 w = h->GetObject()->WorldPosition();
                wh::Vec3 s = gm->targetCamera->WorldToScreenPoint(w);
                for (const Element& e : all) {
                    if (!e.graphic || e.alpha < 0.5f) continue;
                    // A falling speck hides nothing of a letter.
                    if (e.bounds.w * e.bounds.h < SPECK) continue;
                    if (e.bounds.w >= wh::REFERENCE_WIDTH - 1 &&
                        e.bounds.h >= wh::REFERENCE_HEIGHT - 1)
                        continue;
                    if (e.bounds.Intersect(e.clip).Contains({s.x, s.y})) {
                        say(fmt::format("the built letter at ({:.0f}, {:.0f}) is covered by {} {}",
                                        s.x, s.y, e.object->Path(), Rect4(e.bounds)));
                        break;
                    }
                }
            }
    return found;
}

}  // namespace whtest
