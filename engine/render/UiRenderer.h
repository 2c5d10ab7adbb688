#pragma once
// Draws what the UI toolkit lays out: images (plain, sprite, nine-slice), text, custom
// meshes (gradient bands), vertex colours of the gradient effect, cut-outs in overlays,
// clipping by scroll viewports, with the fading groups' alpha already in each item's
// colour. Items keep the toolkit's order (canvas sort order, then hierarchy).
namespace wh {

class DrawList2D;
class RenderSystem;
struct UiDrawList;

/// Appends the toolkit's items to the 2D list; call on the main thread while a frame is built.
void DrawUiItems(const UiDrawList& items, DrawList2D& out);
/// Makes the UI a 2D source of `renderer`: built and drawn in every drawn frame. Returns
/// the source id (RenderSystem::RemoveSource2D).
int InstallUiDrawing(RenderSystem& renderer);

}  // namespace wh
