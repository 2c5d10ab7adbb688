#include "app/Subcommands.h"

#include "analytics/FunnelReport.h"
#include "app/GameModules.h"
#include "engine/core/ContentCheck.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/LocalAnalytics.h"
#include "progress/StoredKeys.h"

#ifndef __EMSCRIPTEN__
#include "app/ChildProcesses.h"
#include "app/SolutionCheck.h"
#include "app/SolveCommand.h"
#endif

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>

namespace wordhook {
namespace {
using json = nlohmann::json;

json Entry(const wh::PrefValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return {{"type", "int"}, {"value", *i}};
    return {{"type", "text"}, {"value", std::get<std::string>(v)}};
}

// Stored texts may hold bytes that are not UTF-8; the dump shows them as U+FFFD.
std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

// `dump` and `get` look without touching: a damaged store is reported and what can be read
// of it is shown, but it is never repaired, moved or emptied.
int Read(const std::string& path, const std::vector<std::string>& args, std::ostream& out,
         std::ostream& err) {
    wh::PreferenceStore store(path, wh::StoreMode::ReadOnly);
    if (!store.Readable()) {
        err << "wordhook prefs: cannot read " << path << ": " << store.Problem() << '\n';
        return 1;
    }
    if (store.Damaged()) {
        err << "wordhook prefs: " << path << " is damaged (" << store.Problem() << "); showing the "
            << store.Entries().size() << " entries that could be read\n";
    } else if (!store.Problem().empty()) {
        err << "wordhook prefs: " << path << ": " << store.Problem() << '\n';
    }
    int damaged = store.Damaged() ? 1 : 0;
    if (args[0] == "dump") {
        json all = json::object();
        for (auto& [k, v] : store.Entries()) all[k] = Entry(v);
        out << Dump(all) << '\n';
        return damaged;
    }
    auto v = store.Get(args[1]);
    if (!v) {
        err << "wordhook prefs: no key \"" << args[1] << "\"\n";
        return 1;
    }
    out << Dump(Entry(*v)) << '\n';
    return 0;
}

// A value the game would set aside or misread under a key it knows is refused before the
// store is touched, naming the key and what it takes.
bool Refused(const std::string& key, const wh::PrefValue& value, std::ostream& err) {
    const StoredKey* k = FindStoredKey(key);
    if (!k) return false;
    std::string why = StoredValueProblem(*k, value);
    if (why.empty()) return false;
    err << "wordhook prefs: " << key << " takes " << Describe(*k) << "; " << why
        << "; nothing was changed\n";
    return true;
}

const char* const USAGE =
    "usage: wordhook prefs dump | get KEY | set-int KEY N | set-string KEY TEXT | delete KEY";

int RunContentCommand(const std::vector<std::string>& sub, const wh::RuntimeConfig& cfg) {
    bool solutions = sub.size() == 3 && sub[2] == "--solutions";
    if ((sub.size() != 2 && !solutions) || sub[1] != "check") {
        std::fprintf(stderr, "usage: wordhook content check [--solutions]\n");
        return 1;
    }
    GameModules::RegisterContentTypes();
    int rc = wh::RunContentCheck(cfg.contentDir, std::cout, std::cerr);
#ifndef __EMSCRIPTEN__
    if (rc == 0 && solutions)
        rc = SolutionCheck::Run(cfg.contentDir, ChildProcesses::AvailableCores(), std::cout,
                                std::cerr);
#endif
    return rc;
}

int RunAnalyticsCommand(const std::vector<std::string>& sub, const wh::RuntimeConfig& cfg) {
    if (sub.size() >= 2 && sub[1] == "report")
        return RunFunnelReport({sub.begin() + 2, sub.end()}, cfg.dataDir, cfg.contentDir, std::cout,
                               std::cerr);
    if (sub.size() != 2 || sub[1] != "export") {
        std::fprintf(stderr, "usage: wordhook analytics export | report [--out DIR] [FILE…]\n");
        return 1;
    }
    std::string error;
    if (!wh::LocalAnalytics::Export(cfg.dataDir, std::cout, error)) {
        std::fprintf(stderr, "wordhook: %s\n", error.c_str());
        return 1;
    }
    std::cout.flush();
    return 0;
}
}  // namespace

int RunSubcommand(const Options& o, const wh::RuntimeConfig& cfg) {
    const auto& sub = o.subcommand;
    if (sub[0] == "prefs")
        return RunPrefsCommand({sub.begin() + 1, sub.end()}, cfg.dataDir, std::cout, std::cerr);
    if (sub[0] == "content") return RunContentCommand(sub, cfg);
#ifndef __EMSCRIPTEN__
    if (sub[0] == "solve") return SolveCommand::Run({sub.begin() + 1, sub.end()}, cfg);
#endif
    if (sub[0] == "analytics") return RunAnalyticsCommand(sub, cfg);
    std::fprintf(stderr, "wordhook: unknown subcommand \"%s\" (see --help)\n", sub[0].c_str());
    return 1;
}

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir,
                    std::ostream& out, std::ostream& err) {
    static const std::map<std::string, size_t> arity = {
        {"dump", 1}, {"get", 2}, {"set-int", 3}, {"set-string", 3}, {"delete", 2}};
    auto it = args.empty() ? arity.end() : arity.find(args[0]);
    if (it == arity.end() || args.size() != it->second) {
        err << USAGE << '\n';
        return 1;
    }
    const std::string& verb = args[0];
    int64_t number = 0;
    if (verb == "set-int") {
        const std::string& s = args[2];
        auto r = std::from_chars(s.data(), s.data() + s.size(), number);
        if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
            err << "wordhook prefs: \"" << s << "\" is not a whole number\n";
            return 1;
        }
    }
    if (verb == "set-int" && Refused(args[1], number, err)) return 1;
    if (verb == "set-string" && Refused(args[1], args[2], err)) return 1;
    const std::string path = (std::filesystem::path(dataDir) / wh::Prefs::FILE_NAME).string();
    if (verb == "dump" || verb == "get") return Read(path, args, out, err);
    // A running game keeps the whole record in memory and writes all of it at its next save,
    // so a change made now would be undone. The lock is held until the change is flushed: a
    // game started meanwhile finds the folder in use and does not start on the old record.
    wh::DataFolderLock lock(dataDir);
    if (!lock.Held()) {
        if (lock.Busy())
            err << "wordhook prefs: a game is using the data folder " << dataDir
                << "; quit it first (nothing was changed)\n";
        else
            err << "wordhook prefs: the data folder " << dataDir
                << " cannot be locked: " << lock.Problem() << "; nothing was changed\n";
        return 1;
    }
    // A write needs the file itself: a store that only lives in memory would take the change
    // and lose it at once.
    wh::PreferenceStore store(path);
    if (!store.Writable()) {
        err << "wordhook prefs: cannot write " << path << ": " << store.Problem()
            << "; nothing was changed\n";
        return 1;
    }
    const std::string& key = args[1];
    if (verb == "set-int")
        store.SetInt(key, number);
    else if (verb == "set-string")
        store.SetString(key, args[2]);
    else
        store.DeleteKey(key);
    if (!store.Save()) {
        err << "wordhook prefs: could not write " << store.Path() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace wordhook
