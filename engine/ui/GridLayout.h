#pragma once
// A grid layout with a fixed column count: active children with a RectTransform are placed
// row by row from the top-left corner (after padding) in cells of cellSize with spacing
// between them. Spacing may be negative (overlapping cells) down to minus the cell size.
// With centred rows, each row is centred across the rectangle's width instead (padding then
// only offsets the rows vertically): a short last row, or a lone dot, sits in the middle.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace wh {

class GridLayout : public Component {
  public:
    /// Cells per row.
    int Columns() const { return columns_; }
    /// At least 1.
    void SetColumns(int n) { columns_ = n < 1 ? 1 : n; }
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
    void SetPadding(Vec2 p) {
        if (IsFinite(p)) padding_ = p;
    }
    /// Whether rows are centred across the width.
    bool CenterRows() const { return centerRows_; }
    /// Centres every row across the rectangle's width (the horizontal padding is ignored).
    void SetCenterRows(bool on) { centerRows_ = on; }
    /// Places the children now.
    void LayoutNow();
    /// Width and height the laid-out children need, padding included.
    Vec2 PreferredSize() const;
    /// Every live grid, in creation order (the layout pass reads it).
    static const std::vector<GridLayout*>& All();

    void Awake() override;
    void OnDestroy() override;

  private:
    int columns_ = 3;
    float RowStart(int row, int count) const;
    Vec2 cellSize_{100, 100}, spacing_{}, padding_{};
    bool centerRows_ = false;
};

}  // namespace wh
