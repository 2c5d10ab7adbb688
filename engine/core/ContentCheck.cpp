#include "engine/core/ContentCheck.h"

#include <filesystem>
#include <vector>

namespace wh {
namespace {
std::vector<std::pair<std::string, ContentValidator>>& Validators() {
    static std::vector<std::pair<std::string, ContentValidator>> v;
    return v;
}
}  // namespace

void AddContentValidator(const std::string& name, ContentValidator validator) {
    for (auto& [n, v] : Validators())
        if (n == name) {
            v = std::move(validator);
            return;
        }
    Validators().emplace_back(name, std::move(validator));
}

ContentErrors CheckContent(const std::string& contentDir, std::string* summary) {
    ContentErrors errors;
    if (!std::filesystem::is_directory(contentDir)) {
        errors.Add(contentDir, "(root)", "the content folder does not exist");
        return errors;
    }
    std::string joined;
    for (auto& [name, validator] : Validators()) {
        std::string part = validator(contentDir, errors);
        if (part.empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += part;
    }
    if (summary) *summary = joined;
    return errors;
}

int RunContentCheck(const std::string& contentDir, std::ostream& out, std::ostream& err) {
    std::string summary;
    ContentErrors errors = CheckContent(contentDir, &summary);
    if (!errors.Empty()) {
        for (auto& e : errors.List()) err << e.Text() << '\n';
        err << errors.Count() << (errors.Count() == 1 ? " content error" : " content errors")
            << " in " << contentDir << '\n';
        return 1;
    }
    out << "content ok: " << (summary.empty() ? "nothing to check" : summary) << '\n';
    return 0;
}

}  // namespace wh
