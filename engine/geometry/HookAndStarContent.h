#pragma once
// The content check's entry for hook structures and stars.
#include <string>
#include <vector>

namespace wh {

/// Loads and validates contentDir/hooks/*.json and contentDir/stars/*.json; appends one
/// "file: field: reason" line per problem and returns true when there is none. The ids of
/// the templates that loaded go to hookIds and starIds when given (for the catalogue check).
bool CheckHookAndStarContent(const std::string& contentDir, std::vector<std::string>& errors,
                             std::vector<std::string>* hookIds = nullptr,
                             std::vector<std::string>* starIds = nullptr);

}  // namespace wh
