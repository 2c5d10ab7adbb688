#pragma once
// Natural sizes of sprites, read in every mode (headless too) so layout, the driver's state
// and screenshots agree. The default reader takes an SVG's width/height attributes (or
// viewBox) and an optional data-slice="left top right bottom" attribute for nine-slice
// borders, or a PNG's header. The art pipeline may replace it with SetSpriteInfoProvider.
#include "engine/ui/UiTypes.h"

#include <functional>
#include <string>

namespace wh {

struct SpriteInfo {
    bool found = false;  ///< false: file missing or unreadable (size 0)
    float width = 0, height = 0;
    Border border;
};

/// Size and borders of the sprite at `path` (relative to the content folder, or absolute); cached.
SpriteInfo GetSpriteInfo(const std::string& path);
/// Gives the sprite at `path` (as GetSpriteInfo is asked for it) a size no file holds: art the
/// program generates. Answers before any reader, until ForgetKnownSpriteInfo. Main thread.
void SetKnownSpriteInfo(const std::string& path, SpriteInfo info);
/// Forgets every size given with SetKnownSpriteInfo (tests; a content reload).
void ForgetKnownSpriteInfo();
/// Replaces the reader (nullptr restores the default); clears the cache.
void SetSpriteInfoProvider(std::function<SpriteInfo(const std::string& resolvedPath)> provider);
/// The default reader: SVG attributes or PNG header of the file at `resolvedPath`.
SpriteInfo ReadSpriteInfoFromFile(const std::string& resolvedPath);
/// `path` made absolute against the runtime's content folder.
std::string ResolveContentPath(const std::string& path);

}  // namespace wh
