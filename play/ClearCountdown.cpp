#include "play/ClearCountdown.h"

namespace wordhook {

bool ClearCountdown::Step(bool isCheckClear, bool allMarked, float dt) {
    if (!isCheckClear) {
        Hold();
        return false;
    }
    graceCount += dt;
    if (allMarked) {
        graceCount = 0;
    } else if (graceCount >= Const::CLEAR_GRACE_TIME) {
        Hold();  // a piece has been off the structure for too long
        return false;
    }
    clearCount -= dt;
    return clearCount < 0;
}

int ClearCountdown::Band(float c) {
    if (c >= 2 && c < 3) return 3;
    if (c >= 1 && c < 2) return 2;
    if (c >= 0 && c < 1) return 1;
    return 0;
}

}  // namespace wordhook
