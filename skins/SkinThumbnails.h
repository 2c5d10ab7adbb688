#pragma once
// Thumbnails made from an entry's own content, for catalogue entries without an authored
// picture: a skin shows its background with a stage-select block, stage buttons and tray
// panels in its own looks; a font skin shows letters with its face texture and colours; a
// decal shows the same letters in the first font skin with the decal laid over them. Each
// is an SVG composed from the entry's own files (embedded, so its text changes whenever one
// of them or a colour does) and registered as generated art (wh::ArtCache::AddGenerated),
// whose PNG the art cache keys by that text: the build bakes it for the shipped content and
// a --content folder gets it at start-up like the rest of its art.
#include "engine/core/JsonReader.h"

#include <string>

namespace wordhook {

class SkinData;
class FontSkinData;
struct SkinCatalogues;

/// Width and height of every generated thumbnail, in pixels (the authored ones' size).
constexpr int THUMBNAIL_SIZE = 256;

/// The SVG text of a skin's thumbnail; "" and `why` when an SVG it shows is missing or
/// unreadable. `contentDir` is where the skin's art paths start.
std::string SkinThumbnailSvg(const SkinData& skin, const std::string& contentDir, std::string& why);
/// The SVG text of letters with `face`'s texture and colours and `decal` (may be null) laid
/// over them; "" and `why` when a texture is missing or unreadable or the font cannot open.
std::string LetterThumbnailSvg(const FontSkinData& face, const FontSkinData* decal,
                               const std::string& contentDir, std::string& why);
/// Gives every entry whose `thumbnailSprite` is empty a generated one: composes it, registers
/// it and sets `thumbnailSprite` to its art path. An entry whose picture cannot be made keeps
/// an empty one and adds an error naming its catalogue file, the JSON path of its
/// `thumbnailSprite` and the reason. With a `cacheDir`, the pictures of this very content,
/// font and build are kept there (wh::DerivedCache): a start that finds them composes none,
/// and they are composed and written again only when one is missing or the content changed.
/// Main thread (content loading).
void MakeThumbnails(SkinCatalogues& catalogues, const std::string& contentDir,
                    wh::ContentErrors& errors, const std::string& cacheDir = {});

}  // namespace wordhook
