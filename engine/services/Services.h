#pragma once
// Where the game finds the outside services. The app installs its implementations at
// start-up (tests install fakes); the pointers are not owned and must outlive their use.
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsService.h"
#include "engine/services/RemoteConfig.h"

#include <string>

namespace wh {

/// The ad units the app uses with its ad network (ids issued by the network).
struct AdUnitIds {
    std::string interstitial, rewarded, banner;
    std::string sdkKey;  ///< secret of the network account: never logged
};

class Services {
  public:
    /// Installs the services (any may be nullptr); call on the main thread before use.
    static void Install(AdNetwork* ads, RemoteConfig* remote, AnalyticsService* analytics,
                        AdUnitIds units);
    /// Forgets every service (end of run, tests).
    static void Clear();
    static AdNetwork* Ads();
    static RemoteConfig* Remote();
    static AnalyticsService* Analytics();
    static const AdUnitIds& AdUnits();
};

}  // namespace wh
