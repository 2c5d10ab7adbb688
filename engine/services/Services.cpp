/*
 * Keeps one process-wide record of the installed services, replaced whole by Install and reset to
 * null pointers and empty ids by Clear, neither of which deletes a service.
 */
#include "engine/services/Services.h"

namespace wh {
namespace {
struct Installed {
    AdNetwork* ads = nullptr;
    RemoteConfig* remote = nullptr;
    AnalyticsService* analytics = nullptr;
    AdUnitIds units;
};
// The record is built at the first call, so initialization order between globals does not matter.
Installed& S() {
    static Installed s;
    return s;
}
}  // namespace

void Services::Install(AdNetwork* ads, RemoteConfig* remote, AnalyticsService* analytics,
                       AdUnitIds units) {
    S() = Installed{ads, remote, analytics, std::move(units)};
}
void Services::Clear() {
    S() = Installed{};
}
AdNetwork* Services::Ads() {
    return S().ads;
}
RemoteConfig* Services::Remote() {
    return S().remote;
}
AnalyticsService* Services::Analytics() {
    return S().analytics;
}
const AdUnitIds& Services::AdUnits() {
    return S().units;
}

}  // namespace wh
