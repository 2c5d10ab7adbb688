#pragma once
// Our full-screen house ad and banner, drawn on the ad canvas above every scene and the
// overlay: the art fills the screen (tapping it is a click on the ad), a countdown, and the
// close control "adCloseButton", usable once the network allows it.
#include "engine/core/Handle.h"
#include "engine/services/AdScreen.h"

namespace wh {
class Button;
class Image;
class LocalAdNetwork;
class Object;
class Text;
}  // namespace wh

namespace wordhook {

class HouseAdScreen final : public wh::AdScreen {
  public:
    static constexpr const char* ART = "ads/house_ad.svg";
    static constexpr float BANNER_HEIGHT = 150;

    /// Draws for `network` (which must outlive it); builds its objects on first use.
    explicit HouseAdScreen(wh::LocalAdNetwork& network) : network_(network) {}

    void Open(const wh::AdShowing& ad) override;
    void Refresh(const wh::AdShowing& ad) override;
    void Close() override;
    void SetBanner(bool visible, wh::Color background) override;

    /// The countdown text for an ad at this point ("Close in 3", "Reward in 12", …).
    static std::string CountdownText(const wh::AdShowing& ad);

  private:
    void Build();

    wh::LocalAdNetwork& network_;
    wh::Handle<wh::Object> canvas_, banner_;
    wh::Handle<wh::Text> countdown_;
    wh::Handle<wh::Button> close_;
    wh::Handle<wh::Image> bannerBackground_;
};

}  // namespace wordhook
