#pragma once
// The shop as the driver sees it: the "shop" state section (the page shown, every button's
// entry, look, price and cursor, the badges, the open dialog, the header's texts, the applied
// skin) and the "shop" command that opens the shop as the stage select's button does.
namespace wordhook::SkinSelectDriver {

/// Adds the "shop" state section (null while the scene is not live) and the "shop"
/// command; once, at start-up.
void Register();

}  // namespace wordhook::SkinSelectDriver
