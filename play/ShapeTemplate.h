#pragma once
// The hook structures and stars authored in content/hooks and content/stars: their collider
// shapes, the meshes drawn from them, and the loader that checks them with precise errors.
#include "engine/geometry/ShapeSpec.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace wh {
class ContentErrors;
}

namespace wordhook {

using wh::ShapeSpec;

/// A hook structure or a star as authored in content/hooks or content/stars.
struct ShapeTemplate {
    enum class Kind { Hook, Star };
    Kind kind = Kind::Hook;
    std::string id;           ///< "hook_…" or "star_…", also the file's stem
    std::string file;         ///< path it was loaded from
    std::string tutorialPos;  ///< hooks: Default, Below, Below2, Under, Left, Right or None
    std::optional<wh::Vec2> tutorialTarget;  ///< hooks: the guide line's end from `position`
    wh::Vec2 position;                       ///< where the template's root stands in the play field
    float rotateSpeed = 30;                  ///< stars: spin in degrees per second
    std::vector<ShapeSpec> colliders;
    std::vector<ShapeSpec> meshes;  ///< collider references already resolved into shapes
};

/// The content folder that holds templates of `kind`: "hooks" or "stars".
const char* ShapeTemplateFolder(ShapeTemplate::Kind kind);

/// Loads one template file; its errors name it `shownName` ("hooks/hook_peg.json"), with the
/// JSON path and the reason. False when it has any.
bool LoadShapeTemplate(const std::string& path, const std::string& shownName,
                       ShapeTemplate::Kind kind, ShapeTemplate& out, wh::ContentErrors& errors);
/// Loads every template file of `contentDir`/hooks or /stars, in file-name order; the ids must
/// be unique, and files with errors are left out after their errors are recorded.
std::vector<ShapeTemplate> LoadShapeTemplates(const std::string& contentDir,
                                              ShapeTemplate::Kind kind, wh::ContentErrors& errors);
/// The templates of `kind` of `contentDir` for this run, loaded once (wh::ContentCache); the
/// errors of that loading are added to `errors` on every call.
std::shared_ptr<std::vector<ShapeTemplate>> CachedShapeTemplates(const std::string& contentDir,
                                                                 ShapeTemplate::Kind kind,
                                                                 wh::ContentErrors* errors);

}  // namespace wordhook
