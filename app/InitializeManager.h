#pragma once
// The start-up scene's controller: sets the frame rate, starts analytics, loads the player's
// record, applies the current skin, fades the skin's logo in and out (2.1 s) and then routes:
// a player who has cleared nothing goes straight into the play scene on stage 4 (the centre
// of the first block), everybody else to the stage select.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace wh {
class Image;
}

namespace wordhook {

class SkinData;
class SkinDataList;

class InitializeManager : public wh::Component {
  public:
    static constexpr int TARGET_FRAME_RATE = 60;
    static constexpr float FADE_IN_SECONDS = 0.3f, SHOW_SECONDS = 1.5f, FADE_OUT_SECONDS = 0.3f;
    /// The stage a player who has cleared nothing starts on.
    static constexpr int FIRST_STAGE_ID = 4;

    wh::Handle<wh::Image> logoImage;             ///< authored
    const SkinDataList* skinDataList = nullptr;  ///< authored
    const SkinData* skinData = nullptr;          ///< the current skin, chosen at the start

    /// True once a start-up sequence has run in this process (the record is loaded, the
    /// skin applied): from then on a scene may be entered directly.
    static bool HasStarted() { return started_; }

    void Start() override;

  private:
    void Route();
    static inline bool started_ = false;
};

}  // namespace wordhook
