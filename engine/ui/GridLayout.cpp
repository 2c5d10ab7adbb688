/*
 * Places an object's active children in rows of fixed-size cells and keeps a list of the grids for
 * the layout pass. Setters only mark the grid dirty; NeedsLayout compares the current state with
 * what LayoutNow recorded at its last run, and LayoutNow moves the children and records it anew.
 * Both placing and measuring skip children that are not live, inactive or without a RectTransform.
 */
#include "engine/ui/GridLayout.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace wh {

namespace {
// Never destroyed: a runtime that outlives static destruction still destroys its grids.
std::vector<GridLayout*>& Grids() {
    static auto* list = new std::vector<GridLayout*>;
    return *list;
}
}  // namespace

const std::vector<GridLayout*>& GridLayout::All() {
    return Grids();
}
void GridLayout::Awake() {
    Grids().push_back(this);
}
void GridLayout::OnDestroy() {
    std::erase(Grids(), this);
}

void GridLayout::SetColumns(int n) {
    // columns_ is used as a divisor, so it must not reach 0.
    columns_ = n < 1 ? 1 : n;
    dirty_ = true;
}

void GridLayout::SetCellSize(Vec2 s) {
    if (IsFinite(s) && s.x >= 0 && s.y >= 0) {
        cellSize_ = s;
        // The spacing limit depends on the cell size: shrinking cells from 100 to 40 raises a
        // spacing of -80 to -40.
        SetSpacing(spacing_);
        dirty_ = true;
    }
}

void GridLayout::SetSpacing(Vec2 s) {
    if (!IsFinite(s)) return;
    spacing_ = {std::max(s.x, -cellSize_.x), std::max(s.y, -cellSize_.y)};
    dirty_ = true;
}

void GridLayout::SetPadding(Vec2 p) {
    if (!IsFinite(p)) return;
    padding_ = p;
    dirty_ = true;
}

void GridLayout::SetCenterRows(bool on) {
    centerRows_ = on;
    dirty_ = true;
}

// The width rows are centred across: the rectangle's, or none (each row's own span then).
const float* GridLayout::Width(float& width) const {
    const RectTransform* rt = RectTransform::Of(GetObject());
    if (!rt) return nullptr;
    width = rt->Size().x;
    // Points at the caller's own variable, so the result is valid only as long as that is.
    return &width;
}

bool GridLayout::NeedsLayout() const {
    if (dirty_ || laidOutChildren_ != GetObject()->ChildrenVersion()) return true;
    // Rows that are not centred start at the padding, so a width change cannot move them.
    if (!centerRows_) return false;
    float w = 0;
    const float* width = Width(w);
    return (width != nullptr) != laidOutSized_ || (width && !SameBits(*width, laidOutWidth_));
}

// Left edge of the first cell of `row` among `count` placed children.
float GridLayout::RowStart(int row, int count, const float* width) const {
    if (!centerRows_) return padding_.x;
    // For 5 children in 3 columns, cells of 100, spacing 10 and width 400, row 1 holds 2 cells,
    // spans 210 and starts at 95.
    int inRow = std::min(columns_, count - row * columns_);
    float span = float(inRow) * cellSize_.x + float(inRow - 1) * spacing_.x;
    return ((width ? *width : span) - span) / 2;
}

void GridLayout::LayoutNow() {
    Object* o = GetObject();
    float w = 0;
    const float* width = centerRows_ ? Width(w) : nullptr;
    // Counted ahead of placing, since RowStart needs the total to know how short the last row is.
    int count = 0;
    for (size_t k = 0; k < o->ChildCount(); ++k)
        if (o->Child(k)->Live() && o->Child(k)->ActiveSelf() && RectTransform::Of(o->Child(k)))
            ++count;
    int i = 0;
    for (size_t k = 0; k < o->ChildCount(); ++k) {
        Object* ch = o->Child(k);
        RectTransform* rt = RectTransform::Of(ch);
        if (!ch->Live() || !ch->ActiveSelf() || !rt) continue;
        int col = i % columns_, row = i / columns_;
        // Advances for placed children only, so hidden ones leave no gap.
        ++i;
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetSizeDelta(cellSize_);
        Vec2 pv = rt->Pivot();
        // The position is that of the pivot, with y negative downwards. Cells of 100, spacing 10,
        // no padding and a centred pivot put column 1, row 1 at (160, -160) when rows are not
        // centred.
        rt->SetAnchoredPosition(
            {RowStart(row, count, width) + float(col) * (cellSize_.x + spacing_.x) +
                 pv.x * cellSize_.x,
             -(padding_.y + float(row) * (cellSize_.y + spacing_.y)) - (1 - pv.y) * cellSize_.y});
    }
    // Placing the children changed their rectangles, which asked for this very pass.
    dirty_ = false;
    // Read after the loop, so the recorded version covers whatever the placing did to it.
    laidOutChildren_ = o->ChildrenVersion();
    laidOutSized_ = width != nullptr;
    laidOutWidth_ = w;
}

Vec2 GridLayout::PreferredSize() const {
    int n = 0;
    const Object* o = GetObject();
    for (size_t k = 0; k < o->ChildCount(); ++k)
        if (o->Child(k)->Live() && o->Child(k)->ActiveSelf() && RectTransform::Of(o->Child(k))) ++n;
    // Rows round up: 7 children in 3 columns need 3.
    int cols = std::min(n, columns_), rows = (n + columns_ - 1) / columns_;
    auto span = [](int k, float cell, float gap) {
        return k > 0 ? k * cell + (k - 1) * gap : 0.0f;
    };
    return {padding_.x + span(cols, cellSize_.x, spacing_.x),
            padding_.y + span(rows, cellSize_.y, spacing_.y)};
}

}  // namespace wh
