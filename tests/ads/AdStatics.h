#pragma once
// What an ads test can leave behind in statics, and a fixture that puts it all back before
// and after every test: the facade's implementation, its counters and NoAds, the dummy's
// overlay hooks, the installed services and the analytics event list. Tests that share a
// process (shuffled or repeated runs) then each start from the class defaults.
#include "ads/AdManager.h"
#include "ads/DummyAdManager.h"
#include "analytics/AnalyticsManager.h"
#include "engine/services/Services.h"

#include <gtest/gtest.h>

namespace whtest {

inline void ResetAdStatics() {
    wordhook::AdManager::instance.reset();
    wordhook::AdManager::NoAds = false;
    wordhook::AdManager::adSkipCountDic.clear();
    wordhook::DummyAdManager::showBlack = nullptr;
    wordhook::DummyAdManager::hideAll = nullptr;
    wh::Services::Clear();
    wordhook::AnalyticsManager::Reset();
}

class AdStaticsTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetAdStatics(); }
    void TearDown() override { ResetAdStatics(); }
};

}  // namespace whtest
