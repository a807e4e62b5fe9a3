// Rows, columns and grids of interface elements that place themselves: the
// store's tabs side by side, its item buttons in a grid that grows as items
// are added, a list of rewards.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/component.h"
#include "platform/enum_table.h"
#include "platform/ui/rect_layout.h"

namespace lumi {

LUMI_ENUM(LayoutKind, horizontal = 0, vertical = 1, grid = 2)
// Where children sit across the direction of flow (a grid: where its rows
// sit across the width).
LUMI_ENUM(ChildAlignment, start = 0, center = 1, end = 2)

// Places the active children that have a RectLayout, in sibling order, from
// the top-left inside the padding: a horizontal row left to right, a
// vertical column top to bottom (each child keeps its size), or a grid of
// equal cells filled row by row. The children's anchors, anchored positions
// and sizes are the group's to set; their pivots and scales stay theirs.
//   "kind": "horizontal" | "vertical" | "grid"
//   "padding": [left, right, top, bottom]
//   "spacing": [x, y]
//   "cell_size": [250, 250]   grid cells
//   "columns": 0              grid columns; 0 as many as the width holds
//   "child_alignment": "start" | "center" | "end"
//   "fit_content": false      grow or shrink the group's own rect along the
//       flow (width for a row, height for a column or grid) to hold its
//       children: a scroll view's content
class LayoutGroup : public Component {
  LUMI_COMPONENT(LayoutGroup)
 public:
  LayoutKind kind = LayoutKind::vertical;
  glm::vec4 padding{0.0f};
  glm::vec2 spacing{0.0f};
  glm::vec2 cell_size{100.0f};
  int columns = 0;
  ChildAlignment child_alignment = ChildAlignment::start;
  bool fit_content = false;

  template <class V>
  void Fields(V& v) {
    v("kind", kind);
    v("padding", padding);
    v("spacing", spacing);
    v("cell_size", cell_size, kInterfaceSizeRange);
    v("columns", columns);
    v("child_alignment", child_alignment);
    v("fit_content", fit_content);
  }

  // Sizes the group inside its parent's rect (`fit_content`), then places
  // its children. The interface service calls it whenever it lays the
  // group out, so game code that adds a child sees it placed at once.
  void Arrange(const UiRect& parent);
  // The columns a grid of this width has.
  int ColumnsFor(float width) const;
  void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace lumi
