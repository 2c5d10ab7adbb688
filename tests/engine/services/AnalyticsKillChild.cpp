// Logs analytics events frame after frame, headless, until killed: frame F logs
// EVENTS_PER_FRAME events "kill_test" with the parameters "frame" = F and "i" = 0, 1, …, and
// prints "frame F" once the frame has ended. Starts after the last frame in the store.
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>
#include <string>

namespace {
constexpr int EVENTS_PER_FRAME = 5;

int64_t LastStoredFrame(const std::string& dir) {
    std::ostringstream out;
    std::string error;
    if (!wh::LocalAnalytics::Export(dir, out, error)) return -1;
    int64_t last = 0;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        last = nlohmann::json::parse(line)["params"][0][1].get<int64_t>();
    return last;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    wh::Log::SetStderr(false);
    std::string dir = argv[1];
    int64_t last = LastStoredFrame(dir);
    if (last < 0) return 1;
    wh::Runtime rt;
    rt.RegisterScene("S", 0, [](wh::Scene&) {});
    rt.Start();
    wh::LocalAnalytics analytics(dir);
    analytics.CheckDependencies([](wh::DependencyStatus) {});
    rt.Frame();  // headless: the check's worker is joined within the frame
    if (!analytics.StoreOpen()) return 1;
    for (int64_t frame = last + 1;; ++frame) {
        for (int i = 0; i < EVENTS_PER_FRAME; ++i)
            analytics.LogEvent("kill_test", {{"frame", frame}, {"i", int64_t(i)}});
        rt.Frame();
        std::printf("frame %lld\n", static_cast<long long>(frame));
        std::fflush(stdout);
    }
}
