#pragma once
// The hook structures and stars authored in content/hooks and content/stars: their collider
// shapes, the meshes drawn from them, and the loader that checks them with precise errors.
#include "engine/geometry/ShapeSpec.h"

#include <string>
#include <vector>

namespace wordhook {

using wh::ShapeSpec;

/// A hook structure or a star as authored in content/hooks or content/stars.
struct ShapeTemplate {
    enum class Kind { Hook, Star };
    Kind kind = Kind::Hook;
    std::string id;           ///< "hook_…" or "star_…", also the file's stem
    std::string file;         ///< path it was loaded from
    std::string tutorialPos;  ///< hooks: Default, Below, Below2, Under, Left, Right or None
    wh::Vec2 position;        ///< where the template's root stands in the play field
    float rotateSpeed = 30;   ///< stars: spin in degrees per second
    std::vector<ShapeSpec> colliders;
    std::vector<ShapeSpec> meshes;  ///< collider references already resolved into shapes
};

/// Loads one template file. On failure returns false and appends "file: field: reason" lines.
bool LoadShapeTemplate(const std::string& path, ShapeTemplate::Kind kind, ShapeTemplate& out,
                       std::vector<std::string>& errors);
/// Loads every *.json of a folder, in file-name order; ids must be unique. False on any error.
bool LoadShapeTemplates(const std::string& dir, ShapeTemplate::Kind kind,
                        std::vector<ShapeTemplate>& out, std::vector<std::string>& errors);

/// Loads and validates contentDir/hooks/*.json and contentDir/stars/*.json; appends one
/// "file: field: reason" line per problem and returns true when there is none. The ids of
/// the templates that loaded go to hookIds and starIds when given (for the catalogue check).
bool CheckHookAndStarContent(const std::string& contentDir, std::vector<std::string>& errors,
                             std::vector<std::string>* hookIds = nullptr,
                             std::vector<std::string>* starIds = nullptr);

}  // namespace wordhook
