/*
 * Takes the place of a real ad network in tests: requests go as short strings into one list, in
 * the order they arrive, and readiness is read from two flags. A load is only recorded and makes
 * nothing ready, so the test raises the flag itself.
 */
#pragma once
// A scripted ad network: the test decides what is ready and fires the notifications.
#include "engine/services/AdNetwork.h"

#include <string>
#include <vector>

namespace whtest {

class FakeAdNetwork : public wh::AdNetwork {
  public:
    std::vector<std::string> calls;  // "loadI", "loadR", "showI:placement", …
    bool interstitialReady = false, rewardedReady = false;
    std::string key;

    void SetSdkKey(const std::string& k) override { key = k; }
    void InitializeSdk() override { calls.push_back("init"); }
    void LoadInterstitial(const std::string&) override { calls.push_back("loadI"); }
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string&, const std::string& p) override {
        // Showing uses up the ad, so the test must set the flag again before another counts as
        // ready. The show is recorded even if the flag was already false.
        interstitialReady = false;
        calls.push_back("showI:" + p);
    }
    void LoadRewardedAd(const std::string&) override { calls.push_back("loadR"); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string&, const std::string& p) override {
        rewardedReady = false;
        calls.push_back("showR:" + p);
    }
    void CreateBanner(const std::string&, wh::BannerPosition) override {
        calls.push_back("createB");
    }
    void SetBannerBackgroundColor(const std::string&, wh::Color c) override {
        // Only alpha decides: exactly 0 gives "bgClear", and any other colour gives "bgBlack".
        calls.push_back(c.a == 0 ? "bgClear" : "bgBlack");
    }
    void ShowBanner(const std::string&) override { calls.push_back("showB"); }
    void HideBanner(const std::string&) override { calls.push_back("hideB"); }

    // Entries must match in full: "showI" doesn't count "showI:placement".
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls) n += c == call;
        return n;
    }
};

}  // namespace whtest
