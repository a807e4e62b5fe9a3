/*
 * Lays out child rects by overwriting their anchors, sizes and positions. Arrange gathers the
 * children, measures them in the group's present rect, resizes the group if it fits its content,
 * and only then places them, since alignment depends on the final size. ColumnsFor serves both the
 * measuring and the placing of a grid, and its result of at least 1 is what lets Arrange divide by
 * it.
 */
#include "platform/ui/layout_group.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.h"

namespace lumi {

LUMI_REGISTER_COMPONENT(LayoutGroup)

namespace {

// The share of the leftover space that goes before a child or grid row: none, half or all of it.
float AlignShare(ChildAlignment a) {
  switch (a) {
    case ChildAlignment::center:
      return 0.5f;
    case ChildAlignment::end:
      return 1.0f;
    case ChildAlignment::start:
      break;
  }
  return 0.0f;
}

// Puts a child's top-left corner at (x, down) from the group's top-left.
void Place(RectLayout& child, float x, float down, glm::vec2 size) {
  // With both anchors on one point the anchor span is zero, so the size field is the child's whole
  // size.
  child.anchor_min = child.anchor_max = {0.0f, 1.0f};
  child.size = size;
  // The y axis points up, so distances down turn negative. A 100 by 40 child with a centred pivot
  // placed at (10, 20) gets the position (60, -40).
  child.anchored_position = {x + child.pivot.x * size.x, -(down + (1.0f - child.pivot.y) * size.y)};
}

}  // namespace

void LayoutGroup::CheckContent(std::vector<std::string>& problems) const {
  if (columns < 0) problems.push_back(fmt::format("columns {} must be 0 (as many as fit) or more", columns));
  if (kind == LayoutKind::grid && !(cell_size.x > 0 && cell_size.y > 0)) {
    problems.push_back(fmt::format("a grid's cell_size [{}, {}] must be above 0 both ways", cell_size.x, cell_size.y));
  }
}

int LayoutGroup::ColumnsFor(float width) const {
  if (columns > 0) return columns;
  float inner = width - padding.x - padding.y;
  float step = cell_size.x + spacing.x;
  if (step <= 0.0f) return 1;
  // A row of k cells has k - 1 gaps, so adding one gap to the width lets a plain division count
  // them: 340 wide without padding, cells of 100 and gaps of 20 give 360 / 120 = 3. A width too
  // small for one cell still gets one column.
  return std::max(1, int(std::floor((inner + spacing.x) / step)));
}

void LayoutGroup::Arrange(const UiRect& parent) {
  std::vector<RectLayout*> children;
  for (GameObject* child : gameObject().children()) {
    if (!child->active_self() || child->IsDestroyed()) continue;
    if (RectLayout* r = child->GetComponent<RectLayout>()) children.push_back(r);
  }
  RectLayout* own = GetComponent<RectLayout>();
  const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
  const int n = int(children.size());

  // The size the children need along the flow, measured in the rect the
  // group has now (a grid's columns depend on its width).
  UiRect rect = own ? own->RectIn(parent) : parent;
  std::vector<glm::vec2> sizes(children.size());
  // Must run before Place rewrites the anchors: a child stretched between anchors is measured at
  // its present extent, which then becomes its fixed size.
  for (int i = 0; i < n; ++i) sizes[std::size_t(i)] = children[std::size_t(i)]->RectIn(rect).size();
  if (fit_content && own) {
    int axis = kind == LayoutKind::horizontal ? 0 : 1;
    float needed = axis == 0 ? left + right : top + bottom;
    if (kind == LayoutKind::grid) {
      int cols = ColumnsFor(rect.size().x);
      // Rounds up, so 7 children in 3 columns take 3 rows. With no children there are 0 rows and
      // only the padding is needed.
      int rows = (n + cols - 1) / cols;
      if (rows > 0) needed += float(rows) * cell_size.y + float(rows - 1) * spacing.y;
    } else {
      for (const glm::vec2& s : sizes) needed += s[axis];
      if (n > 1) needed += float(n - 1) * spacing[axis];
    }
    // RectIn adds the anchor span to the size, so it is taken off here: needing 300 with anchors
    // spanning a parent of 200 stores 100.
    float span = (own->anchor_max[axis] - own->anchor_min[axis]) * parent.size()[axis];
    own->size[axis] = needed - span;
    rect = own->RectIn(parent);
  }

  const glm::vec2 area = rect.size();
  const float share = AlignShare(child_alignment);
  switch (kind) {
    case LayoutKind::horizontal: {
      float x = left;
      for (int i = 0; i < n; ++i) {
        glm::vec2 s = sizes[std::size_t(i)];
        // Across the row, in a height of 100 with padding of 10 at both ends, a centred child of
        // 40 sits at 10 + 40 * 0.5 = 30. A child too tall makes the leftover negative, and
        // centring then spreads the overflow to both sides.
        Place(*children[std::size_t(i)], x, top + (area.y - top - bottom - s.y) * share, s);
        x += s.x + spacing.x;
      }
      break;
    }
    case LayoutKind::vertical: {
      float down = top;
      for (int i = 0; i < n; ++i) {
        glm::vec2 s = sizes[std::size_t(i)];
        Place(*children[std::size_t(i)], left + (area.x - left - right - s.x) * share, down, s);
        down += s.y + spacing.y;
      }
      break;
    }
    case LayoutKind::grid: {
      int cols = ColumnsFor(area.x);
      // Fewer children than columns are aligned by the width they really take. With several rows,
      // a short last row keeps the left edge of the full ones.
      int used = std::min(cols, n);
      float row_width = float(used) * cell_size.x + float(std::max(used - 1, 0)) * spacing.x;
      float x0 = left + (area.x - left - right - row_width) * share;
      for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        Place(*children[std::size_t(i)], x0 + float(col) * (cell_size.x + spacing.x),
              top + float(row) * (cell_size.y + spacing.y), cell_size);
      }
      break;
    }
  }
}

}  // namespace lumi
