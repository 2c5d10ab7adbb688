/*
 * Builds the header strip as a small tree of UI objects: one rect along the top edge, a plate
 * filling it, and two pairs of icon and number laid out by the same helper. The labels are then
 * handed to a CoinCounter on the strip, which writes the balances into them. The caller gets plain
 * pointers to the parts, so dropping the returned struct leaves the strip standing.
 */
#include "counters/CounterHeader.h"

#include "counters/CoinCounter.h"

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace wordhook {
namespace {

// One counter centred on `x`: the icon at the left of the span, the number after it.
wh::Text* BuildCount(wh::Object* header, const CounterHeaderDef& def, const char* icon,
                     const char* sprite, const char* text, float x, wh::Object*& iconObject) {
    // With the default sizes the span is 84 + 16 + 260 = 360. The icon's centre falls at x - 138
    // and the number's at x + 50, so the icon ends at x - 96 and the number's box starts at x -
    // 80, the gap of 16 between them.
    float span = def.iconSize + def.iconGap + def.countWidth;
    iconObject = wh::UiFactory::CreateImage({.name = icon,
                                             .parent = header,
                                             .position = {x - span / 2 + def.iconSize / 2, 0},
                                             .sizeDelta = {def.iconSize, def.iconSize},
                                             .sprite = sprite,
                                             .raycastTarget = false})
                     ->GetObject();
    // The "0" is a placeholder until the counter's first update. Left alignment keeps the number
    // beside its icon however many digits it has.
    return wh::UiFactory::CreateText({.name = text,
                                      .parent = header,
                                      .position = {x + span / 2 - def.countWidth / 2, 0},
                                      .sizeDelta = {def.countWidth, def.height},
                                      .text = "0",
                                      .fontSize = def.countFont,
                                      .color = def.ink,
                                      .alignment = wh::TextAlign::MiddleLeft,
                                      .wrap = false});
}

}  // namespace

CounterHeader BuildCounterHeader(wh::Object* canvas, const CounterHeaderDef& def) {
    CounterHeader h;
    h.header = wh::UiFactory::Create({.name = "coinCounter",
                                      .parent = canvas,
                                      .anchors = wh::UiAnchors::StretchTop(),
                                      .sizeDelta = {0, def.height}});
    // A plate behind the counters: what scrolls below goes under the strip, not through it.
    h.plate = wh::UiFactory::CreateImage({.name = "headerPlate",
                                          .parent = h.header,
                                          .anchors = wh::UiAnchors::Stretch(),
                                          .sizeDelta = {0, 0},
                                          .color = def.plate});
    h.coinText = BuildCount(h.header, def, "coinImage", "art/icons/coin.svg", "coinText",
                            -def.counterX, h.coinIcon);
    // The centres mirror each other, 380 apart by default. With spans of 360 that leaves 20
    // between the counters, so a countWidth raised by more than 20 needs a larger counterX too.
    h.starText = BuildCount(h.header, def, "starImage", "art/icons/star.svg", "starText",
                            def.counterX, h.starIcon);
    // The counter shows the balances when it starts: its labels are set before that.
    wh::Runtime::Get().BeginBuild();
    // The counter's Start runs UpdateText, which skips a label that is not set: started before the
    // two handles below are filled, it would leave both placeholders on screen.
    h.counter = h.header->AddComponent<CoinCounter>();
    h.counter->coinText = h.coinText->HandleAs<wh::Text>();
    h.counter->starText = h.starText->HandleAs<wh::Text>();
    wh::Runtime::Get().EndBuild();
    return h;
}

}  // namespace wordhook
