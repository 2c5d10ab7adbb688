/*
 * Runs the registered validators over a content folder, or answers from a verdict stored by an
 * earlier run. CheckContentCached builds a key from the folder's fingerprint, the caller's inputs
 * and the validators' names; an entry under that key is decoded and returned, and otherwise
 * CheckContent runs and a result without errors is stored. EncodeVerdict and DecodeVerdict must
 * agree field by field, and VERDICT_FORMAT goes with each read and write. The validators sit in
 * one static list whose order also sets the order of the summary.
 */
#include "engine/core/ContentCheck.h"

#include "engine/core/ContentFiles.h"
#include "engine/core/DerivedCache.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace wh {
namespace {
std::vector<std::pair<std::string, ContentValidator>>& Validators() {
    // Built on first use, so a validator can be added even while other files' static objects are
    // being initialised.
    static std::vector<std::pair<std::string, ContentValidator>> v;
    return v;
}
}  // namespace

void AddContentValidator(const std::string& name, ContentValidator validator) {
    for (auto& [n, v] : Validators())
        if (n == name) {
            // Replaced in place, so the validator keeps its position in the summary and in the
            // verdict key.
            v = std::move(validator);
            return;
        }
    Validators().emplace_back(name, std::move(validator));
}

void RemoveContentValidator(const std::string& name) {
    auto& v = Validators();
    v.erase(std::remove_if(v.begin(), v.end(), [&](auto& entry) { return entry.first == name; }),
            v.end());
}

ContentErrors CheckContent(const std::string& contentDir, std::string* summary) {
    ContentErrors errors;
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
        errors.Add(contentDir, "(root)",
                   std::filesystem::exists(contentDir, ec)
                       ? "the content folder is a file, not a folder"
                       : "the content folder does not exist");
        // Leaves `summary` untouched, as no validator has run.
        return errors;
    }
    std::string joined;
    // Later validators run even after an earlier one found errors, so one check lists them all. A
    // validator must not add or remove validators, which would invalidate this loop.
    for (auto& [name, validator] : Validators()) {
        std::string part = validator(contentDir, errors);
        // A validator with nothing to report leaves no stray comma in the summary.
        if (part.empty()) continue;
        if (!joined.empty()) joined += ", ";
        joined += part;
    }
    if (summary) *summary = joined;
    return errors;
}

namespace {
// Version 1: the summary, then every warning as file, path and reason.
constexpr uint32_t VERDICT_FORMAT = 1;
constexpr size_t MAX_VERDICT_LINES = 100000, MAX_VERDICT_TEXT = 1 << 16;

std::string EncodeVerdict(const ContentErrors& errors, const std::string& summary) {
    ByteWriter w;
    w.Text(summary);
    w.U32(uint32_t(errors.Warnings().size()));
    for (const ContentError& e : errors.Warnings()) {
        w.Text(e.file);
        w.Text(e.path);
        w.Text(e.reason);
    }
    return w.Bytes();
}

// Data that is cut short or exceeds the limits gives nullopt, which the caller treats as a miss
// and answers with a full check. `summary` may have been overwritten by then.
std::optional<ContentErrors> DecodeVerdict(std::string_view payload, std::string& summary) {
    ByteReader r(payload);
    ContentErrors warnings;
    size_t n = 0;
    if (!r.Text(summary, MAX_VERDICT_TEXT) || !r.Count(n, MAX_VERDICT_LINES, 12))
        return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
        std::string file, path, reason;
        if (!r.Text(file, MAX_VERDICT_TEXT) || !r.Text(path, MAX_VERDICT_TEXT) ||
            !r.Text(reason, MAX_VERDICT_TEXT))
            return std::nullopt;
        warnings.Warn(std::move(file), std::move(path), std::move(reason));
    }
    // Bytes left over mean that the payload is not what EncodeVerdict wrote.
    if (!r.Done()) return std::nullopt;
    return warnings;
}

// One verdict file per content folder, so two folders used in turn do not evict each other.
std::string VerdictFileName(const std::string& contentDir) {
    // Different spellings of one folder share a file: run from /game, both "content" and
    // "./content" become /game/content.
    std::string abs = std::filesystem::absolute(contentDir).lexically_normal().string();
    return "content-check-" + HashBytes(abs).Hex().substr(0, 16) + ".bin";
}

// The file name depends on the folder alone, so changed content overwrites the old verdict instead
// of adding a file; this key tells whether the stored one still applies. It is nullopt when the
// folder has no fingerprint, for example because it holds too many files.
std::optional<Hash128> VerdictKey(const std::string& contentDir, const Hash128& inputs) {
    auto files = RunContentFingerprint(contentDir);
    if (!files) return std::nullopt;
    Hasher h;
    h.AddNumber(inputs.lo);
    h.AddNumber(inputs.hi);
    h.AddNumber(files->lo);
    h.AddNumber(files->hi);
    // Adding or removing a validator changes the key, so a verdict reached with another set is not
    // reused.
    for (auto& v : Validators()) h.Add(v.first);
    return h.Finish();
}
}  // namespace

ContentErrors CheckContentCached(const std::string& contentDir, const std::string& cacheDir,
                                 const Hash128& inputs, std::string* summary, bool* hit) {
    // Set first, so that every path which runs the check reports a miss.
    if (hit) *hit = false;
    std::error_code ec;
    // CheckContent also produces the error for a missing folder, so that case needs no handling
    // here.
    if (cacheDir.empty() || !std::filesystem::is_directory(contentDir, ec))
        return CheckContent(contentDir, summary);
    auto key = VerdictKey(contentDir, inputs);
    if (!key) return CheckContent(contentDir, summary);
    std::string name = VerdictFileName(contentDir), joined;
    if (auto payload = DerivedCache::Read(cacheDir, name, VERDICT_FORMAT, *key))
        if (auto warnings = DecodeVerdict(*payload, joined)) {
            if (summary) *summary = joined;
            if (hit) *hit = true;
            ContentCache::AlreadyShown(*warnings);  // the loaders find them again
            return *warnings;
        }
    ContentErrors errors = CheckContent(contentDir, &joined);
    // The payload holds only warnings and the summary. A stored failure would lose its errors and
    // come back as a pass, so failing checks run again each time.
    if (errors.Empty())
        DerivedCache::Write(cacheDir, name, VERDICT_FORMAT, *key, EncodeVerdict(errors, joined));
    if (summary) *summary = joined;
    return errors;
}

namespace {
void WriteLines(const std::vector<ContentError>& list, std::ostream& out, size_t maxLines,
                const char* more) {
    // With five entries and maxLines 3, this writes three lines and then "and 2" followed by
    // `more`; with maxLines 0, only the closing line appears.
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
    // Uses the uncached check, so the validators run each time the command is called.
    ContentErrors errors = CheckContent(contentDir, &summary);
    WriteContentProblems(errors, err);
    if (!errors.Empty()) {
        err << errors.Count() << (errors.Count() == 1 ? " content error" : " content errors")
            << " in " << contentDir << '\n';
        return 1;
    }
    // The summary is empty when no validator is registered or each of them returned an empty text.
    out << "content ok: " << (summary.empty() ? "nothing to check" : summary) << '\n';
    return 0;
}

}  // namespace wh
