#pragma once
// The process-wide art and light settings a GL test changes to draw the content's art. A test
// keeps one of these while it runs; when it goes, the next test in the same process finds
// sizes-only loading from the content folder it started with, no cached sprites, no art
// cache folders and the ambient light it started with.
#include "engine/assets/ArtCache.h"
#include "engine/render/RenderComponents.h"

#include <string>

namespace whtest {

class ArtStatics {
  public:
    ArtStatics()
        : contentDir_(wh::Assets::ContentDir()), ambient_(wh::RenderSettings::AmbientColor()) {}
    ~ArtStatics() {
        wh::Assets::SetLoadPixels(false);
        wh::Assets::Clear();
        wh::Assets::SetContentDir(contentDir_);
        wh::ArtCache::Configure({}, "");
        wh::RenderSettings::SetAmbientColor(ambient_);
    }
    ArtStatics(const ArtStatics&) = delete;
    ArtStatics& operator=(const ArtStatics&) = delete;

  private:
    std::string contentDir_;
    wh::Color ambient_;
};

}  // namespace whtest
