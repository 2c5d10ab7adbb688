/*
 * Turns the pending analytics events into JSON for the driver, emptying the log as it reads, so a
 * second read shows only newer events.
 */
#include "analytics/AnalyticsDriver.h"

#include "analytics/AnalyticsManager.h"
#include "engine/driver/Driver.h"

#include <nlohmann/json.hpp>

namespace wordhook {

void RegisterAnalyticsDriverSection() {
    wh::Driver::AddStateSection("events", []() -> nlohmann::json {
        // Made an array explicitly, so that no events give [] and not null.
        nlohmann::json out = nlohmann::json::array();
        for (auto& e : AnalyticsManager::TakeLoggedEvents()) {
            nlohmann::json params = nlohmann::json::array();
            for (auto& p : e.parameters)
                std::visit(
                    [&](auto& v) {
                        // Pairs keep the parameters' order and repeated names, which an object
                        // would lose.
                        params.push_back(nlohmann::json::array({p.name, v}));
                    },
                    p.value);
            out.push_back({{"name", e.name}, {"params", params}});
        }
        return out;
    });
}

}  // namespace wordhook
