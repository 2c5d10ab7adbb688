#pragma once
// A grid layout with a fixed column count: active children with a RectTransform are placed
// row by row from the top-left corner (after padding) in cells of cellSize with spacing
// between them. Spacing may be negative (overlapping cells) down to minus the cell size.
// With centred rows, each row is centred across the rectangle's width instead (padding then
// only offsets the rows vertically): a short last row, or a lone dot, sits in the middle.
//
// The layout pass places a grid's children only when something it places them by changed
// since it last did: its settings, its children (added, gone, moved, shown or hidden, their
// rectangles changed by anyone else), or its width when rows are centred.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace wh {

class GridLayout : public Component {
  public:
    /// Cells per row.
    int Columns() const { return columns_; }
    /// At least 1.
    void SetColumns(int n);
    /// Size of every cell, pixels.
    Vec2 CellSize() const { return cellSize_; }
    /// Ignores non-finite or negative sizes.
    void SetCellSize(Vec2 s);
    /// Gap between cells (negative: overlap), pixels.
    Vec2 Spacing() const { return spacing_; }
    /// Clamped to at least minus the cell size on each axis.
    void SetSpacing(Vec2 s);
    /// Offset of the first cell from the top-left corner, pixels.
    Vec2 Padding() const { return padding_; }
    /// Ignores non-finite values.
    void SetPadding(Vec2 p);
    /// Whether rows are centred across the width.
    bool CenterRows() const { return centerRows_; }
    /// Centres every row across the rectangle's width (the horizontal padding is ignored).
    void SetCenterRows(bool on);
    /// Places the children now.
    void LayoutNow();
    /// True when the children may not be where the grid would place them now.
    bool NeedsLayout() const;
    /// Asks for the children to be placed again at the next layout pass (a child's rectangle
    /// changed, so rectangles call it).
    void SetDirty() { dirty_ = true; }
    /// Width and height the laid-out children need, padding included.
    Vec2 PreferredSize() const;
    /// Every live grid, in creation order (the layout pass reads it).
    static const std::vector<GridLayout*>& All();

    void Awake() override;
    void OnDestroy() override;

  private:
    int columns_ = 3;
    float RowStart(int row, int count, const float* width) const;
    const float* Width(float& width) const;
    Vec2 cellSize_{100, 100}, spacing_{}, padding_{};
    bool centerRows_ = false;
    // What the children were last placed by: anything else is a reason to place them again.
    bool dirty_ = true;
    uint64_t laidOutChildren_ = 0;  // the object's ChildrenVersion
    bool laidOutSized_ = false;     // rows were centred across the rectangle's width,
    float laidOutWidth_ = 0;        // this one
};

}  // namespace wh
