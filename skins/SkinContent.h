#pragma once
// Loading the skin, font-skin and decal catalogues from content/skins/*.json with precise
// errors, and the check of everything they name (sprites, textures, templates).
#include "engine/core/JsonReader.h"
#include "skins/FontSkinDataList.h"
#include "skins/SkinDataList.h"

#include <memory>
#include <string>

namespace wh {
class Runtime;
}

namespace wordhook {

struct SkinCatalogues {
    SkinDataList skins;
    FontSkinDataList fontSkins;
    FontSkinDataList decals;
};

/// Reads skins.json, fontskins.json and decals.json under `contentDir`/skins; every problem
/// goes to `errors` (file, JSON path, reason) and reading goes on. Duplicate record names are
/// warnings (the earlier record wins). An entry without a `thumbnailSprite` gets one made
/// from its own content (SkinThumbnails.h), kept in `cacheDir` when one is given.
SkinCatalogues LoadSkinCatalogues(const std::string& contentDir, wh::ContentErrors& errors,
                                  const std::string& cacheDir = {});
/// The catalogues of `contentDir` for this run, read once (wh::ContentCache; the generated
/// thumbnails kept in the running game's cache folder); the errors and warnings of that
/// reading are added to `errors` on every call.
std::shared_ptr<SkinCatalogues> CachedSkinCatalogues(const std::string& contentDir,
                                                     wh::ContentErrors* errors = nullptr);

/// The catalogues of this run: those given to SetSkins, else the runtime's content folder's,
/// read once.
const SkinCatalogues& Skins();
/// Puts catalogues in place of the content folder's for this run; nullptr undoes it (tests).
void SetSkins(std::shared_ptr<SkinCatalogues> catalogues);

/// Registers the validator with the content check.
void RegisterSkinContent();
/// Registers each skin's background template (named by its `bgObject`): a canvas behind the
/// scene with a full-screen image styled by the skin's `bg` look.
void RegisterSkinTemplates(wh::Runtime& rt);

/// Sort order of the background canvas: behind every scene canvas and the play camera.
constexpr int BACKGROUND_SORT_ORDER = -100;

}  // namespace wordhook
