/*
 * Draws the house ad and the banner on two separate canvases, each built on first use and then
 * only shown, hidden or updated. Taps are passed to the network and change nothing here; what is
 * visible changes through Open, Refresh, Close and SetBanner, with the network's ad state deciding
 * the countdown text and whether the close button works.
 */
#include "ads/HouseAdScreen.h"

#include "engine/core/Object.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <fmt/format.h>

#include <cmath>

namespace wordhook {

std::string HouseAdScreen::CountdownText(const wh::AdShowing& ad) {
    // Rounds up, so 2.1 of 5 seconds elapsed shows 3. The tiny subtraction absorbs floating-point
    // residue: a remainder of 3.0000000001 shows 3 rather than 4. Past the end the result is held
    // at 0.
    int left = int(std::ceil(ad.durationSeconds - ad.elapsedSeconds - 1e-9));
    if (left < 0) left = 0;
    if (ad.kind == wh::AdKind::Rewarded)
        return ad.rewardEarned ? "Reward earned" : fmt::format("Reward in {}", left);
    return ad.closable ? "" : fmt::format("Close in {}", left);
}

void HouseAdScreen::Build() {
    // Open calls this every time; a canvas that is still live is reused, and one that is gone is
    // built again.
    if (canvas_.Live()) return;
    const float w = wh::Canvas::REFERENCE_WIDTH, h = wh::Canvas::REFERENCE_HEIGHT;
    wh::Object* canvas = wh::UiFactory::CreateCanvas("adCanvas", wh::Canvas::AD_SORT_ORDER);
    wh::Object::DontDestroyOnLoad(canvas);
    // The art is the ad's body: it catches every touch, so nothing below reacts while it shows.
    wh::Button* body = wh::UiFactory::CreateButton("adBody", canvas, {}, {0, 0}, {w, h});
    body->GetObject()->GetComponent<wh::Image>()->SetSprite(ART);
    body->onClick.AddListener([this] { network_.Click(); });
    wh::Text* countdown = wh::UiFactory::CreateText("adCountdown", canvas, "", 44,
                                                    {-w / 2 + 260, h / 2 - 90}, {440, 80});
    countdown->SetColor(wh::Color::White());
    wh::Button* close = wh::UiFactory::CreateButton("adCloseButton", canvas, "Close",
                                                    {w / 2 - 140, h / 2 - 90}, {220, 100});
    // Only tells the network; the canvas is hidden by this class's own Close().
    close->onClick.AddListener([this] { network_.Close(); });
    canvas->SetActive(false);
    canvas_ = canvas->GetHandle();
    countdown_ = countdown->HandleAs<wh::Text>();
    close_ = close->HandleAs<wh::Button>();
}

void HouseAdScreen::Open(const wh::AdShowing& ad) {
    Build();
    canvas_->SetActive(true);
    Refresh(ad);
}

void HouseAdScreen::Refresh(const wh::AdShowing& ad) {
    // Build sets the three handles together, so this one check also covers the countdown and the
    // close button before the first Open.
    if (!canvas_.Live()) return;
    countdown_->SetText(CountdownText(ad));
    close_->SetInteractable(ad.closable);
}

void HouseAdScreen::Close() {
    if (canvas_.Live()) canvas_->SetActive(false);
}

void HouseAdScreen::SetBanner(bool visible, wh::Color background) {
    const float w = wh::Canvas::REFERENCE_WIDTH, h = wh::Canvas::REFERENCE_HEIGHT;
    if (!banner_.Live()) {
        wh::Object* canvas =
            wh::UiFactory::CreateCanvas("adBannerCanvas", wh::Canvas::AD_SORT_ORDER - 1);
        wh::Object::DontDestroyOnLoad(canvas);
        // Positions are centres measured from the middle of the canvas, so half the banner's
        // height above the bottom edge makes the strip end exactly there.
        wh::Vec2 at{0, -h / 2 + BANNER_HEIGHT / 2};
        wh::Image* bg = wh::UiFactory::CreateImage("adBannerBackground", canvas, {}, background, at,
                                                   {w, BANNER_HEIGHT});
        bg->SetRaycastTarget(false);
        wh::Button* b = wh::UiFactory::CreateButton("adBanner", canvas, "New looks in the shop!",
                                                    at, {w - 40, BANNER_HEIGHT - 20});
        b->onClick.AddListener([this] { network_.ClickBanner(); });
        banner_ = canvas->GetHandle();
        bannerBackground_ = bg->HandleAs<wh::Image>();
    }
    // Applied on every call, not just when building, because the caller may pass a different
    // colour for showing and hiding.
    bannerBackground_->SetColor(background);
    banner_->SetActive(visible);
}

}  // namespace wordhook
