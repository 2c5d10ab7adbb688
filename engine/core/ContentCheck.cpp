#include "engine/core/ContentCheck.h"

#include <cstdint>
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
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        errors.Add(contentDir, "(root)",
                   std::filesystem::exists(contentDir, ec)
                       ? "the content folder is a file, not a folder"
                       : "the content folder does not exist");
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

namespace {
void WriteLines(const std::vector<ContentError>& list, std::ostream& out, size_t maxLines,
                const char* more) {
    for (size_t i = 0; i < list.size() && i < maxLines; ++i) out << list[i].Text() << '\n';
    if (list.size() > maxLines) out << "and " << list.size() - maxLines << more << '\n';
}
}  // namespace

void WriteContentProblems(const ContentErrors& problems, std::ostream& out, size_t maxLines) {
    WriteLines(problems.Warnings(), out, maxLines, " more warnings");
    WriteLines(problems.List(), out, maxLines, " more");
}

int RunContentCheck(const std::string& contentDir, std::ostream& out, std::ostream& err) {
    std::string summary;
    ContentErrors errors = CheckContent(contentDir, &summary);
    WriteContentProblems(errors, err);
    if (!errors.Empty()) {
        err << errors.Count() << (errors.Count() == 1 ? " content error" : " content errors")
            << " in " << contentDir << '\n';
        return 1;
    }
    out << "content ok: " << (summary.empty() ? "nothing to check" : summary) << '\n';
    return 0;
}

}  // namespace wh
