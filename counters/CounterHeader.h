#pragma once
// The strip across the top of the stage select and the shop: a plate, the coin counter and
// the star counter, each an icon with its number to the right. Scenes add their own buttons
// to the strip.
#include "engine/ui/UiTypes.h"

namespace wh {
class Image;
class Object;
class Text;
}  // namespace wh

namespace wordhook {

class CoinCounter;

/// Sizes in reference pixels of the 1080×1920 screen.
struct CounterHeaderDef {
    float height = 140;      ///< of the strip
    float counterX = 190;    ///< each counter's centre from the screen's middle
    float iconSize = 84;     ///< the coin and star icons, square
    float iconGap = 16;      ///< between an icon and its number
    float countWidth = 260;  ///< room for the number
    float countFont = 64;    ///< the number's font size
    wh::Color plate{1, 1, 1, 1};
    wh::Color ink{0.15f, 0.27f, 0.33f, 1};  ///< the numbers' colour until a skin restyles them
};

/// What the strip is made of, for the scene's controller to hold.
struct CounterHeader {
    wh::Object* header = nullptr;    ///< "coinCounter", stretched across the top
    wh::Image* plate = nullptr;      ///< "headerPlate", behind the counters
    CoinCounter* counter = nullptr;  ///< on `header`, its labels set before it starts
    wh::Object* coinIcon = nullptr;  ///< "coinImage": where flying coins end
    wh::Object* starIcon = nullptr;  ///< "starImage": where flying stars end
    wh::Text* coinText = nullptr;
    wh::Text* starText = nullptr;
};

/// Builds the strip under `canvas` (a canvas or a stretched rect over the screen).
CounterHeader BuildCounterHeader(wh::Object* canvas, const CounterHeaderDef& def = {});

}  // namespace wordhook
