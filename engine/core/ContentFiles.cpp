#include "engine/core/ContentFiles.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {
// A file's bytes as read, with what its size and time stamp were then.
struct ReadBytes {
    std::string bytes;
    long long size = 0, seconds = 0, nanoseconds = 0;
    bool Same(const struct stat& st) const {
        return size == st.st_size && seconds == st.st_mtim.tv_sec &&
               nanoseconds == st.st_mtim.tv_nsec;
    }
};
constexpr long RECENT_SECONDS = 2;
// Far above our content (a few hundred files, under a megabyte).
constexpr size_t MAX_FINGERPRINT_ENTRIES = 20000;
constexpr uintmax_t MAX_FINGERPRINT_BYTES = 64u << 20;

std::map<std::string, ReadBytes>& ReadFiles() {
    static std::map<std::string, ReadBytes> files;
    return files;
}
}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) bytes.resize(size_t(st.st_size));
    size_t got = 0;
    while (ok && got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // the file shrank meanwhile: what is there
        got += size_t(n);
    }
    bytes.resize(got);
    ::close(fd);
    return ok;
}

bool ReadContentFile(const std::string& path, std::string& bytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    std::string key = fs::path(path).lexically_normal().string();
    auto& files = ReadFiles();
    auto it = files.find(key);
    if (it != files.end() && it->second.Same(st)) {
        bytes = it->second.bytes;
        return true;
    }
    if (!ReadWholeFile(path, bytes)) return false;
    // Time stamps are coarse (a clock tick, two seconds on some file systems): a file changed
    // that recently could change again without its stamp moving, so it is not kept.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - st.st_mtim.tv_sec > RECENT_SECONDS)
        files[key] = {bytes, (long long)st.st_size, (long long)st.st_mtim.tv_sec,
                      (long long)st.st_mtim.tv_nsec};
    return true;
}

std::optional<Hash128> ContentFingerprint(const std::string& contentDir) {
    // Folders count too: an empty folder and a missing one are different content.
    std::vector<std::pair<std::string, bool>> entries;  // relative path, is a file
    uintmax_t total = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError, sizeError;
        bool file = it->is_regular_file(typeError);
        if (!file && !it->is_directory(typeError)) continue;
        if (file) total += it->file_size(sizeError);
        // Not a content folder (someone pointed --content at their home): no fingerprint.
        if (entries.size() >= MAX_FINGERPRINT_ENTRIES || total > MAX_FINGERPRINT_BYTES)
            return std::nullopt;
        entries.emplace_back(it->path().lexically_relative(contentDir).generic_string(), file);
    }
    std::sort(entries.begin(), entries.end());
    Hasher h;
    h.AddNumber(entries.size());
    std::string bytes;
    for (const auto& [rel, file] : entries) {
        h.Add(rel);
        // A folder, an unreadable file and a file each hash with their own marker.
        bool read = file && ReadContentFile((fs::path(contentDir) / rel).string(), bytes);
        h.AddNumber(!file ? 0 : read ? 1 : 2);
        if (read) h.Add(bytes);
    }
    return h.Finish();
}

std::optional<Hash128> RunContentFingerprint(const std::string& contentDir) {
    using Fingerprint = std::optional<Hash128>;
    return *ContentCache::Get<Fingerprint>(contentDir, "(fingerprint)", [&](ContentErrors&) {
        return std::make_shared<Fingerprint>(ContentFingerprint(contentDir));
    });
}

bool CheckFolder(const std::string& dir, const std::string& shownName, ContentErrors& errors) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    errors.Add(shownName, "(root)",
               fs::exists(dir, ec) ? "is a file, not a folder: " + dir : "missing folder " + dir);
    return false;
}

ContentCache::Entry& ContentCache::Find(const std::string& contentDir, const std::string& name) {
    auto& entries = Entries();
    auto it = entries.find(KeyView{contentDir, name});
    if (it == entries.end()) it = entries.emplace(Key{contentDir, name}, Entry{}).first;
    return it->second;
}

std::map<ContentCache::Key, ContentCache::Entry, ContentCache::KeyLess>& ContentCache::Entries() {
    static std::map<Key, Entry, KeyLess> entries;
    return entries;
}

void ContentCache::Reload() {
    // The records, their problems and the files' bytes go; the load counts stay for the run.
    ReadFiles().clear();
    Shown().clear();
    for (auto& [key, e] : Entries()) {
        e.value.reset();
        e.problems = ContentErrors{};
    }
}

int ContentCache::Loads(const std::string& contentDir, const std::string& name) {
    auto it = Entries().find(KeyView{contentDir, name});
    return it == Entries().end() ? 0 : it->second.loads;
}

std::set<std::string>& ContentCache::Shown() {
    static std::set<std::string> shown;
    return shown;
}

void ContentCache::AlreadyShown(const ContentErrors& shown) {
    for (auto& w : shown.Warnings()) Shown().insert(w.Text());
    for (auto& e : shown.List()) Shown().insert(e.Text());
}

void ContentCache::LogProblems(const ContentErrors& problems) {
    for (auto& w : problems.Warnings())
        if (!Shown().count(w.Text())) Log::Warning("{}", w.Text());
    for (auto& e : problems.List())
        if (!Shown().count(e.Text())) Log::Error("{}", e.Text());
}

void ContentCache::WrongType(const std::string& name) {
    Log::Error("content \"{}\" was loaded as another type", name);
}

}  // namespace wh
