#include "engine/core/ContentFiles.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace wh {

std::vector<std::string> FilesIn(const std::string& dir, const std::string& extension) {
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        bool named = name.size() > extension.size() &&
                     name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
        std::error_code typeError;
        if (named && it->is_regular_file(typeError)) files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool CheckFolder(const std::string& dir, const std::string& shownName, ContentErrors& errors) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    errors.Add(shownName, "(root)",
               fs::exists(dir, ec) ? "is a file, not a folder: " + dir : "missing folder " + dir);
    return false;
}

ContentCache::Entry& ContentCache::Find(const std::string& contentDir, const std::string& name) {
    return Entries()[{contentDir, name}];
}

std::map<std::pair<std::string, std::string>, ContentCache::Entry>& ContentCache::Entries() {
    static std::map<std::pair<std::string, std::string>, Entry> entries;
    return entries;
}

void ContentCache::Reload() {
    // The records and their problems go; the load counts stay for the whole run.
    for (auto& [key, e] : Entries()) {
        e.value.reset();
        e.problems = ContentErrors{};
    }
}

int ContentCache::Loads(const std::string& contentDir, const std::string& name) {
    auto it = Entries().find({contentDir, name});
    return it == Entries().end() ? 0 : it->second.loads;
}

void ContentCache::LogProblems(const ContentErrors& problems) {
    for (auto& w : problems.Warnings()) Log::Warning("{}", w.Text());
    for (auto& e : problems.List()) Log::Error("{}", e.Text());
}

void ContentCache::WrongType(const std::string& name) {
    Log::Error("content \"{}\" was loaded as another type", name);
}

}  // namespace wh
