/*
 * Checks that the stages of the catalogue have solution scripts which clear them when the game
 * itself plays them. Check compares the folder's file names with the catalogue, reads the list of
 * unsolved stages, and then looks through each script's lines; only a script without mistakes
 * there goes on to a replay. Each replay is a headless child process with its own data folder, and
 * Judge turns its output into a verdict. Problems from all these steps gather in one
 * ContentErrors, which Run prints and turns into an exit code.
 */
#include "app/SolutionCheck.h"

#include "app/ChildProcesses.h"
#include "engine/core/ContentCheck.h"
#include "progress/StageListData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace wordhook::SolutionCheck {
namespace {
// The commands a solution may use: a player's fingers and the clock, and a look at the end.
const std::set<std::string> COMMANDS = {"frames", "play", "drag", "rotate",
                                        "touch",  "wait", "state"};
// The stages known to have no solution yet, each by id and theme: a warning while they have
// none, an error once one has (the list only shrinks), and every other stage needs one.
const char* const UNSOLVED = "unsolved.json";
// Files of the folder that are no stage's solution.
const std::set<std::string> OTHER_FILES = {"difficulty.csv", UNSOLVED};

std::string FileName(int stage) {
    return "solutions/" + std::to_string(stage) + ".jsonl";
}

// What is wrong with the script's lines, before it is played: each a known command, the stage
// played its own, a state at the end (what the check reads).
void CheckLines(int stage, const std::string& text, wh::ContentErrors& errors) {
    std::istringstream in(text);
    std::string line, lastCmd;
    // Counts blank lines too, so the numbers in the messages match those of a text editor.
    int n = 0;
    bool played = false;
    while (std::getline(in, line)) {
        ++n;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions off, broken JSON comes back as a discarded value that is no object, so
        // the next test reports it together with lines that lack a text "cmd".
        json j = json::parse(line, nullptr, false);
        std::string where = fmt::format("line {}", n);
        if (!j.is_object() || !j.contains("cmd") || !j["cmd"].is_string()) {
            errors.Add(FileName(stage), where, "not a driver command");
            // Leaves lastCmd as it was: a broken line after a final state is reported once, as
            // broken, and not also as a missing state.
            continue;
        }
        lastCmd = j["cmd"].get<std::string>();
        if (!COMMANDS.count(lastCmd))
            errors.Add(FileName(stage), where,
                       "\"" + lastCmd +
                           "\" is no command a solution uses (frames, play, drag, "
                           "rotate, touch, wait, state)");
        if (lastCmd == "play" && !played) {
            played = true;
            // The presence test comes first because indexing a missing key would add it to j. The
            // comparison is by JSON value, so a stage written as the text "4" does not match the
            // number 4.
            if (!j.contains("stage") || j["stage"] != stage)
                errors.Add(FileName(stage), where + ".stage",
                           fmt::format("plays another stage than {}", stage));
        }
    }
    if (!played) errors.Add(FileName(stage), "(root)", "never plays its stage");
    if (lastCmd != "state")
        errors.Add(FileName(stage), fmt::format("line {}", n),
                   "must end with {\"cmd\":\"state\"}, the state the check reads");
}

// The replay's verdict: empty when it cleared and left its star unlit, else why not.
std::string Judge(const std::string& output, int code) {
    std::istringstream in(output);
    std::string line, why;
    // Stays null until an object without an error is read, so a replay that printed none is
    // reported as ending outside the play scene.
    json last;
    while (std::getline(in, line)) {
        json j = json::parse(line, nullptr, false);
        // Output that is not a JSON object is passed over, so other text among the replies does no
        // harm.
        if (!j.is_object()) continue;
        // Only the first error is kept, as later ones may merely follow from it. Error lines never
        // become the last state.
        if (j.contains("error")) {
            if (why.empty())
                why = fmt::format("line {}: {}", j.value("line", 0), j.value("error", ""));
            continue;
        }
        last = j;
    }
    // The order sets which reason is shown: a command's own error says more than the exit code,
    // and the final state is judged only after a run that ended well.
    if (!why.empty()) return "the replay stops: " + why;
    if (code != 0) return fmt::format("the replay ended with exit code {}", code);
    if (!last.is_object() || !last.contains("play"))
        return "the replay ends outside the play scene";
    const json& p = last["play"];
    if (p.value("isCleared", false)) {
        // A star is a bonus for aiming beyond the plainest clear, which the solution is: one
        // it earns on the way sits where every pile lands.
        const json& star = p.contains("star") ? p["star"] : json();
        // The conditional yields a temporary, which the reference keeps alive to the end of the
        // block; without a star it is null and counts as unlit. A star shown on the clear screen
        // counts as lit too.
        bool lit = star.is_object() && star.value("lit", false);
        if (p.contains("screens") && p["screens"].value("clearStar", false)) lit = true;
        return lit ? "lights its star: the star sits on the plainest clear's path" : "";
    }
    int hanging = 0, pieces = 0;
    for (const json& piece : p["pieces"]) {
        ++pieces;
        // The boolean adds 1 for each piece touching the hook. With three pieces, two of them
        // touching, and a panelNum of 5, the message reads "3 of 5 letters out of the tray, 2
        // hanging".
        hanging += piece.value("isTouchingHook", false);
    }
    return fmt::format("no longer clears: {} of {} letters out of the tray, {} hanging{}", pieces,
                       p.value("panelNum", 0), hanging,
                       p.value("isFailed", false) ? ", failed" : "");
}

// The stages of the unsolved list (none when there is no list), its mistakes in `errors`.
std::map<int, std::string> ReadUnsolved(const fs::path& dir, const StageListData& catalogue,
                                        wh::ContentErrors& errors) {
    std::map<int, std::string> out;
    fs::path file = dir / UNSOLVED;
    std::error_code ec;
    // Having no list is no mistake: the map is empty, and every stage then needs a solution.
    if (!fs::exists(file, ec)) return out;
    std::string shown = std::string("solutions/") + UNSOLVED;
    std::optional<json> doc = wh::ReadJsonFile(file.string(), shown, errors);
    if (!doc) return out;
    wh::JsonNode list = wh::JsonNode(&*doc, "", shown, &errors).Array("unsolved");
    for (size_t i = 0; i < list.Size(); ++i) {
        wh::JsonNode entry = list.At(i);
        // The range keeps the lookup below within the catalogue.
        std::optional<int64_t> id = entry.Int("stage", 0, catalogue.StageCount() - 1);
        std::optional<std::string> theme = entry.String("theme");
        if (!id || !theme) continue;
        const StageData* s = catalogue.GetStageData(int(*id));
        // The theme is there to catch an id that has come to mean another stage. An entry that
        // disagrees is not added, so its stage, if it has no solution, is reported for that as
        // well.
        if (s->theme != *theme)
            entry.FieldError("theme", fmt::format("stage {} is {}, not {}", *id, s->theme, *theme));
        else if (!out.emplace(int(*id), *theme).second)
            entry.Error(fmt::format("stage {} is listed twice", *id));
    }
    return out;
}

std::string SelfExe() {
    std::error_code ec;
    // Linux's link to the running program, so that the replays use the same build as the check;
    // empty when the link cannot be read.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}
}  // namespace

std::string Folder(const std::string& contentDir) {
    return (fs::path(contentDir) / "solutions").string();
}

int Check(const std::string& contentDir, const std::string& exe, int jobs,
          wh::ContentErrors& errors) {
    // Kept apart from the caller's errors: when the catalogue does not load, the caller gets the
    // single line below instead of the catalogue's own mistakes.
    wh::ContentErrors catalogueErrors;
    auto catalogue = StageListData::Load(contentDir, catalogueErrors);
    if (!catalogue) {
        errors.Add("stages.json", "(root)", "no stage catalogue to check the solutions of");
        return 0;
    }
    fs::path dir = Folder(contentDir);
    std::error_code ec;
    // With an error code given, a folder that cannot be opened yields no entries instead of
    // throwing; its stages are then reported as lacking solutions further down.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        int id = -1;
        std::string stem = entry.path().stem().string();
        auto r = std::from_chars(stem.data(), stem.data() + stem.size(), id);
        // The name must be exactly the one FileName would make. "7b" stops the parse before the
        // end of the stem, and "007" parses as 7 but fails the last comparison, since stage 7 is
        // read from "7.jsonl". A stem that is no number leaves id at -1.
        bool stageFile = entry.path().extension() == ".jsonl" && r.ec == std::errc() &&
                         r.ptr == stem.data() + stem.size() && id >= 0 &&
                         id < catalogue->StageCount() && FileName(id) == "solutions/" + name;
        if (!stageFile && !OTHER_FILES.count(name))
            errors.Add("solutions/" + name, "(root)", "no stage of the catalogue has this name");
    }
    std::map<int, std::string> unsolved = ReadUnsolved(dir, *catalogue, errors);
    std::vector<int> replay;
    std::vector<std::string> waiting;  // listed and still without a solution
    for (int id = 0; id < catalogue->StageCount(); ++id) {
        const StageData* s = catalogue->GetStageData(id);
        fs::path file = dir / (std::to_string(id) + ".jsonl");
        // Opening the file doubles as the test for whether a solution exists.
        std::ifstream in(file, std::ios::binary);
        bool listed = unsolved.count(id) > 0;
        if (!in && listed) {
            waiting.push_back(fmt::format("{} {}", id, s->theme));
            continue;
        }
        if (!in) {
            errors.Add(FileName(id), "(root)",
                       fmt::format("stage {} ({}) has no solution", id, s->theme));
            continue;
        }
        // There is no continue here: the outdated entry is an error, yet the script is still
        // checked and replayed like any other.
        if (listed)
            errors.Add(std::string("solutions/") + UNSOLVED, "unsolved",
                       fmt::format("stage {} ({}) has a solution now: take it off the list", id,
                                   s->theme));
        std::stringstream text;
        text << in.rdbuf();
        // Comparing the count before and after tells whether this script added an error, whatever
        // earlier stages added.
        size_t before = errors.Count();
        CheckLines(id, text.str(), errors);
        if (errors.Count() == before) replay.push_back(id);
    }
    // Shares its index with replay: the first callback fills a slot when it starts a child, and
    // the second removes that folder when the child has ended.
    std::vector<std::string> dirs(replay.size());
    std::map<int, std::string> failed;  // by stage, so the errors come in stage order
    int cleared = 0;
    bool finished = ChildProcesses::RunAll(
        replay.size(), jobs,
        [&](size_t i) -> ChildProcesses::Child {
            // A new data folder per replay keeps one run's saved progress from changing another's;
            // without one, no child is spawned.
            dirs[i] = ChildProcesses::MakeTempDir("replay");
            if (dirs[i].empty()) return {};
            return ChildProcesses::Spawn({exe, "--headless", "--content", contentDir, "--data-dir",
                                          dirs[i], "--script",
                                          (dir / (std::to_string(replay[i]) + ".jsonl")).string()});
        },
        [&](size_t i, const std::string& output, int code) {
            ChildProcesses::RemoveDir(dirs[i]);
            int id = replay[i];
            // A code of -1 stands for a child that never ran, so there is no output to judge.
            std::string why = code == -1 ? "the replay could not start" : Judge(output, code);
            if (why.empty())
                ++cleared;
            else
                failed[id] = why;
        });
    if (!waiting.empty()) {
        std::string names;
        for (const std::string& w : waiting) names += (names.empty() ? "" : ", ") + w;
        errors.Warn(std::string("solutions/") + UNSOLVED, "unsolved",
                    fmt::format("{} {} no solution yet: {}", waiting.size(),
                                waiting.size() == 1 ? "stage has" : "stages have", names));
    }
    // Stages whose replay did not end are neither in failed nor counted as cleared, so this error
    // is what keeps an interrupted check from passing.
    if (!finished) errors.Add("solutions", "(root)", "interrupted before every replay ended");
    for (auto& [id, why] : failed)
        errors.Add(FileName(id), "(root)",
                   fmt::format("stage {} ({}) {}", id, catalogue->GetStageData(id)->theme, why));
    return cleared;
}

int Run(const std::string& contentDir, int jobs, std::ostream& out, std::ostream& err) {
    wh::ContentErrors errors;
    // The replays run this same executable. The count of clears is printed only when there are no
    // errors at all; otherwise the result is 1.
    int cleared = Check(contentDir, SelfExe(), jobs, errors);
    wh::WriteContentProblems(errors, err);
    if (!errors.Empty()) {
        err << errors.Count() << (errors.Count() == 1 ? " solution error" : " solution errors")
            << " in " << Folder(contentDir) << '\n';
        return 1;
    }
    out << "solutions ok: " << cleared << " stages replay to a clear\n";
    return 0;
}

}  // namespace wordhook::SolutionCheck
