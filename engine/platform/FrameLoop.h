#pragma once
// The frame loop, the data folder's durability and the phone's vibration: where the desktop
// and the browser differ for the game's main(). The build links the platform's implementation.
#include <functional>

namespace wh {

/// Calls frame() once per displayed frame until it returns false. Desktop: a plain loop that
/// then returns. Browser: the page's animation frames; it never returns, and the caller's
/// locals stay alive for the life of the page (the page closes the game, not main).
void RunFrameLoop(std::function<bool()> frame);

/// Makes what the stores wrote to the data folder outlast the process or the page: the
/// browser copies the folder to IndexedDB (a call while a copy runs queues one more copy);
/// the desktop's files are durable once written. Main thread.
void PersistDataFolder();

/// A short buzz of `milliseconds` where the device can vibrate (the browser's vibration call,
/// which phones answer); false where it cannot (the desktop). Main thread.
bool Vibrate(int milliseconds);

}  // namespace wh
