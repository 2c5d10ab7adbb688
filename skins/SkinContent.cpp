/*
 * Turns the three JSON files of the skins folder into one SkinCatalogues value, shares it with the
 * game and registers what depends on it. A Reader builds one record per list element and puts a
 * default where a field gives no value, so a single pass can gather the problems of all three
 * files. Thumbnails come last, once the lists are filled. CachedSkinCatalogues goes straight to
 * the content cache, while Skins() first looks for catalogues put in place by SetSkins. The
 * validator takes the first way and template registration the second, so SetSkins affects the
 * templates only when it is called before RegisterSkinTemplates.
 */
#include "skins/SkinContent.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "skins/SkinEffectObject.h"
#include "skins/SkinThumbnails.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace wordhook {
namespace {

// Holds only the content folder, against which art paths are checked. Its methods keep no state
// between records, so one Reader serves all three files. They return a usable value even when a
// field fails: the problem is reported through the node, not through the result.
struct Reader {
    std::string contentDir;

    // A sprite or texture: an SVG file inside the content folder. Empty allowed where the look
    // says "no sprite".
    std::string Art(const wh::JsonNode& n, const char* name, bool allowEmpty) const {
        return wh::ReadFilePath(n, name, contentDir, ".svg", allowEmpty);
    }

    // A look whose object is not valid comes back as a default SkinSpriteData, so callers need no
    // test of their own.
    SkinSpriteData SpriteData(const wh::JsonNode& parent, const char* name) const {
        SkinSpriteData d;
        wh::JsonNode n = parent.Object(name);
        if (!n.Valid()) return d;
        d.sprite = Art(n, "sprite", true);
        if (n.HasValue("direction")) {
            auto dir = n.String("direction");
            // An empty optional equals none of the three names and also fails the last test, so
            // the message below is given only for a string that was read and is not one of them.
            // The direction then keeps its default.
            if (dir == "Single")
                d.direction = GradientDirection::Single;
            else if (dir == "Vertical")
                d.direction = GradientDirection::Vertical;
            else if (dir == "Horizontal")
                d.direction = GradientDirection::Horizontal;
            else if (dir)
                n.FieldError("direction", "must be Single, Vertical or Horizontal");
        }
        // The fallback is the struct's own default, not the white that Col gives, so a missing or
        // unreadable colour leaves the look as SkinSpriteData defines it.
        if (n.HasValue("color1")) d.color1 = wh::ReadColor(n, "color1").value_or(d.color1);
        if (n.HasValue("color2")) d.color2 = wh::ReadColor(n, "color2").value_or(d.color2);
        return d;
    }

    SkinSpriteSet SpriteSet(const wh::JsonNode& parent, const char* name) const {
        SkinSpriteSet s;
        wh::JsonNode n = parent.Object(name);
        if (!n.Valid()) return s;
        s.baseData = SpriteData(n, "baseData");
        s.frameData = SpriteData(n, "frameData");
        s.objectData = SpriteData(n, "objectData");
        return s;
    }

    // The order of the file is kept because FindAlphabetColor takes the first entry that contains
    // the letter: with "AEIOU" before "ABC", the letter A gets the colour of "AEIOU". An entry
    // whose letters could not be read stays in the list with an empty text, which matches no
    // letter.
    std::vector<AlphabetColor> AlphabetColors(const wh::JsonNode& parent, const char* name) const {
        std::vector<AlphabetColor> out;
        wh::JsonNode a = parent.Array(name);
        for (size_t i = 0; i < a.Size(); ++i) {
            wh::JsonNode e = a.At(i);
            AlphabetColor c;
            c.alphabets = e.String("alphabets", true).value_or("");
            c.color = wh::ReadColor(e, "color").value_or(c.color);
            out.push_back(std::move(c));
        }
        return out;
    }

    wh::Color Col(const wh::JsonNode& n, const char* name) const {
        return wh::ReadColor(n, name).value_or(wh::Color{1, 1, 1, 1});
    }

    // The numbers fall back to values that leave the picture alone: saturation and contrast 1,
    // brightness and vignette 0. The guarded fields are touched only when the file gives them, and
    // otherwise keep the defaults of PostProcessProfile.
    wh::PostProcessProfile Profile(const wh::JsonNode& parent) const {
        wh::PostProcessProfile p;
        wh::JsonNode n = parent.Object("screenEffectProfile");
        if (!n.Valid()) return p;
        if (n.HasValue("tint")) p.tint = Col(n, "tint");
        p.saturation = float(n.Number("saturation", 0, 4).value_or(1));
        p.contrast = float(n.Number("contrast", 0, 4).value_or(1));
        p.brightness = float(n.Number("brightness", -1, 1).value_or(0));
        p.vignetteIntensity = float(n.Number("vignette", 0, 1).value_or(0));
        if (n.HasValue("vignetteSmoothness"))
            p.vignetteSmoothness = float(n.Number("vignetteSmoothness", 0, 1).value_or(0.5));
        if (n.HasValue("vignetteColor")) p.vignetteColor = Col(n, "vignetteColor");
        return p;
    }

    // Returns a record even when fields fail. Ids are positions in the list, so dropping a bad
    // record would shift the id, and with it the price, of each skin after it.
    std::shared_ptr<SkinData> Skin(const wh::JsonNode& n) const {
        auto s = std::make_shared<SkinData>();
        s->name = n.String("name").value_or("");
        // An empty path marks the skin for MakeThumbnails, which runs after all the lists are
        // read.
        s->thumbnailSprite = Art(n, "thumbnailSprite", true);  // none: made from the skin
        s->decalData = n.String("decalData", true).value_or("");
        // The template name under which RegisterSkinTemplates registers this skin's background; a
        // skin with an empty name gets no template there.
        s->bgObject = n.String("bgObject").value_or("");
        s->backgroundSprite = Art(n, "background", false);
        s->bg = SpriteData(n, "bg");
        s->screenEffectProfile = Profile(n);
        s->button = SpriteSet(n, "button");
        s->countTextColor = Col(n, "countTextColor");
        s->dotCurrentColor = Col(n, "dotCurrentColor");
        s->dotOtherColor = Col(n, "dotOtherColor");
        s->panel = SpriteSet(n, "panel");
        s->clearLabel = SpriteSet(n, "clearLabel");
        s->clearNextSprite = Art(n, "clearNextSprite", false);
        s->clearBgColor = Col(n, "clearBgColor");
        s->failedLabel = SpriteSet(n, "failedLabel");
        s->failedRetrySprite = Art(n, "failedRetrySprite", false);
        s->failedContinueSprite = Art(n, "failedContinueSprite", false);
        s->failedBgColor = Col(n, "failedBgColor");
        s->ambientColor = Col(n, "ambientColor");
        s->lightColor = Col(n, "lightColor");
        s->lightIntensity = float(n.Number("lightIntensity", 0, 16).value_or(1));
        s->hookColor = Col(n, "hookColor");
        s->stageSelectBlock = SpriteSet(n, "stageSelectBlock");
        s->stageSelectButtonLocked = SpriteSet(n, "stageSelectButtonLocked");
        s->stageSelectButtonUnlocked = SpriteSet(n, "stageSelectButtonUnlocked");
        s->stageSelectButtonCleared = SpriteSet(n, "stageSelectButtonCleared");
        s->stageSelectButtonStar = SpriteData(n, "stageSelectButtonStar");
        s->stageSelectButtonStarText = SpriteData(n, "stageSelectButtonStarText");
        s->stageSelectPassage = SpriteSet(n, "stageSelectPassage");
        s->stageSelectPassageLocked = SpriteSet(n, "stageSelectPassageLocked");
        s->stageSelectPassageUnlocked = SpriteSet(n, "stageSelectPassageUnlocked");
        s->labelTextColor = Col(n, "labelTextColor");
        s->logoSprite = Art(n, "logoSprite", false);
        s->alphabetColors = AlphabetColors(n, "alphabetColors");
        return s;
    }

    // Reads an element of either fontskins.json or decals.json, since both share one record type.
    std::shared_ptr<FontSkinData> FontSkin(const wh::JsonNode& n) const {
        auto f = std::make_shared<FontSkinData>();
        f->name = n.String("name").value_or("");
        f->thumbnailSprite = Art(n, "thumbnailSprite", true);  // none: made from the entry
        f->tex = Art(n, "tex", false);
        f->tiling = wh::ReadVec2(n, "tiling").value_or(wh::Vec2{1, 1});
        // Only decals use the scroll speed and the strength, so a font skin may leave both out and
        // keeps {0, 0} and 0.
        if (n.HasValue("move")) f->move = wh::ReadVec2(n, "move").value_or(wh::Vec2{});
        if (n.HasValue("value")) f->value = float(n.Number("value", 0, 1).value_or(0));
        f->alphabetColors = AlphabetColors(n, "alphabetColors");
        // Without this field the optional stays empty, and GetAlphabetColor fills in white at the
        // first letter that no entry names. A colour of {0, 0, 0, 0} given here is replaced by
        // white in the same way.
        if (n.HasValue("defaultColor")) {
            wh::JsonNode d = n.Object("defaultColor");
            if (d.Valid())
                f->defaultColor =
                    AlphabetColor{d.String("alphabets", true).value_or(""), Col(d, "color")};
        }
        return f;
    }

    // The table may be shorter than its catalogue, because catalogue::Price clamps the id: with
    // {0, 100, 200}, id 5 costs 200. An empty table would make every entry cost 0, so it is
    // reported as an error.
    std::vector<int32_t> Prices(const wh::JsonNode& root, const char* name) const {
        std::vector<int32_t> out;
        wh::JsonNode a = root.Array(name);
        if (a.Valid() && a.Size() == 0) root.FieldError(name, "must hold at least one price");
        // The upper bound of AsInt is what makes the narrowing cast to int32_t lossless.
        for (size_t i = 0; i < a.Size(); ++i)
            if (auto v = a.At(i).AsInt(0, INT32_MAX)) out.push_back(int32_t(*v));
        return out;
    }
};

// A name used twice: the earlier record wins, the later one can never be chosen.
template <class Records>
void WarnDuplicates(const Records& records, const wh::JsonNode& list) {
    // A failed insert means that the name was seen at a smaller index, and lookups by name stop at
    // that first match. Records and list must have the same length and order, because the warning
    // is placed on the list element at the record's index. Records left with an empty name count
    // as duplicates of each other too.
    std::set<std::string> seen;
    for (size_t i = 0; i < records.size(); ++i)
        if (!seen.insert(records[i]->name).second)
            list.At(i)
                .Field("name", false)
                .Warning("duplicate record name " + wh::Quoted(records[i]->name) +
                         "; the earlier record wins");
}

void LoadFontList(const Reader& rd, const std::string& file, FontSkinDataList::Type type,
                  FontSkinDataList& out, wh::ContentErrors& errors) {
    // Set before the file is opened, so a list whose file cannot be read still has its kind, and
    // with it the right key for the current entry.
    out.type = type;
    auto doc = wh::ReadJsonFile(rd.contentDir + "/skins/" + file, "skins/" + file, errors);
    if (!doc) return;
    // The node is given a pointer into doc, so doc must stay in scope until the last use of root,
    // list and their elements.
    wh::JsonNode root(&*doc, "", "skins/" + file, &errors);
    const char* expected = type == FontSkinDataList::Type::Skin ? "Skin" : "Decal";
    // The file's own "type" is only a cross-check against swapped files: a mismatch is reported,
    // but the list keeps the kind the caller passed and reading goes on.
    if (auto t = root.String("type"); t && *t != expected)
        root.FieldError("type", fmt::format("must be \"{}\" in this file", expected));
    wh::JsonNode list = root.Array("dataList");
    if (list.Valid() && list.Size() == 0)
        root.FieldError("dataList", "must hold at least one entry");
    for (size_t i = 0; i < list.Size(); ++i) out.dataList.push_back(rd.FontSkin(list.At(i)));
    out.requireStars = rd.Prices(root, "requireStars");
    WarnDuplicates(out.dataList, list);
}

// Both cached lookups below use this one name, so for the same folder they share a single reading.
const char* const CACHE_NAME = "skins";

// The catalogues a test put in place of the content's.
std::shared_ptr<SkinCatalogues>& Current() {
    // A local static is built at the first call, so it is ready even for code that runs during
    // static initialisation. The reference returned lets SetSkins replace the pointer in place.
    static std::shared_ptr<SkinCatalogues> c;
    return c;
}

}  // namespace

SkinCatalogues LoadSkinCatalogues(const std::string& contentDir, wh::ContentErrors& errors,
                                  const std::string& cacheDir) {
    Reader rd{contentDir};
    SkinCatalogues c;
    // A skins.json that cannot be read leaves the skin list empty, and the font skin and decal
    // files are still read and checked.
    if (auto doc = wh::ReadJsonFile(contentDir + "/skins/skins.json", "skins/skins.json", errors)) {
        wh::JsonNode root(&*doc, "", "skins/skins.json", &errors);
        wh::JsonNode list = root.Array("skinDataList");
        if (list.Valid() && list.Size() == 0)
            root.FieldError("skinDataList", "must hold at least one skin");
        for (size_t i = 0; i < list.Size(); ++i)
            c.skins.skinDataList.push_back(rd.Skin(list.At(i)));
        c.skins.requireCoins = rd.Prices(root, "requireCoins");
        WarnDuplicates(c.skins.skinDataList, list);
    }
    LoadFontList(rd, "fontskins.json", FontSkinDataList::Type::Skin, c.fontSkins, errors);
    LoadFontList(rd, "decals.json", FontSkinDataList::Type::Decal, c.decals, errors);
    // Must follow the three lists, since it works on the whole set of catalogues and fills in
    // entries that name no thumbnail.
    MakeThumbnails(c, contentDir, errors, cacheDir);
    return c;
}

namespace {
std::shared_ptr<SkinCatalogues> Load(const std::string& contentDir, wh::ContentErrors& errors) {
    // A running game keeps the generated thumbnails in its cache; the content check alone
    // (no runtime) makes them afresh.
    std::string cacheDir = wh::Runtime::Exists() ? wh::Runtime::Get().Config().cacheDir : "";
    return std::make_shared<SkinCatalogues>(LoadSkinCatalogues(contentDir, errors, cacheDir));
}
}  // namespace

std::shared_ptr<SkinCatalogues> CachedSkinCatalogues(const std::string& contentDir,
                                                     wh::ContentErrors* errors) {
    return wh::ContentCache::Get<SkinCatalogues>(
        contentDir, CACHE_NAME, [&](wh::ContentErrors& e) { return Load(contentDir, e); }, errors);
}

// Needs a running Runtime only when no catalogues were set. A reference to set catalogues lasts
// only while something owns them, so do not keep one across a call of SetSkins.
const SkinCatalogues& Skins() {
    if (auto& c = Current()) return *c;
    const std::string& dir = wh::Runtime::Get().Config().contentDir;
    return *wh::ContentCache::GetLogged<SkinCatalogues>(
        dir, CACHE_NAME, [&](wh::ContentErrors& e) { return Load(dir, e); });
}

// A null pointer tests false in Skins(), which then goes back to the content folder's catalogues.
void SetSkins(std::shared_ptr<SkinCatalogues> catalogues) {
    Current() = std::move(catalogues);
}

void RegisterSkinContent() {
    wh::AddContentValidator("skins", [](const std::string& dir, wh::ContentErrors& errors) {
        // Passing the errors here hands over the problems of the reading even when the catalogues
        // were already cached. The counts include records that had errors, since those stay in
        // their lists.
        auto c = CachedSkinCatalogues(dir, &errors);
        return fmt::format("{} skins, {} font skins, {} decals", c->skins.skinDataList.size(),
                           c->fontSkins.dataList.size(), c->decals.dataList.size());
    });
}

void RegisterSkinTemplates(wh::Runtime& rt) {
    for (const auto& skin : Skins().skins.skinDataList) {
        // A name that already has a template keeps it, so when skins share a bgObject the first
        // one in the list supplies the picture.
        if (skin->bgObject.empty() || rt.HasTemplate(skin->bgObject)) continue;
        // The template function runs later, perhaps after the catalogues were replaced, so it
        // captures its own copy of the path instead of a reference to the skin.
        std::string sprite = skin->backgroundSprite;
        rt.RegisterTemplate(skin->bgObject, [sprite](wh::Object* parent) {
            wh::Object* canvas =
                wh::UiFactory::CreateCanvas("SkinBackground", BACKGROUND_SORT_ORDER, parent);
            wh::Image* image = wh::UiFactory::CreateImage("bgImage", canvas, sprite);
            wh::RectTransform::Of(image->GetObject())->Stretch();
            image->SetRaycastTarget(false);  // scenery: presses go through to the game
            // Gives the background component a handle to the image built here, so that it does not
            // have to search the canvas for it.
            canvas->AddComponent<SkinBGObject>()->bgImage = image->HandleAs<wh::Image>();
            return canvas;
        });
    }
}

}  // namespace wordhook
