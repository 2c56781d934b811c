#pragma once
// Lays the children of its interface object out in a grid, a page at a time: as many rows and
// columns of cells as its rectangle holds, the page's cells centred across it from the top.
// The arrows turn the pages (and hide when there is one page); the label says which it is.
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class PagedGrid : public engine::Component {
 public:
  engine::Vec2 vCell{260, 330};   // a cell's size in reference pixels
  engine::Vec2 vSpacing{24, 24};  // between cells
  engine::Ref<engine::Button> buPrevious, buNext;
  engine::Ref<engine::Text> txtPage;  // "1 / 2"

  int PAGE() const { return _page; }
  int PAGE_COUNT() const;
  int CELLS_PER_PAGE() const;
  void ShowPage(int page);

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Arrange();
  int _page = 0;
  size_t _arranged = static_cast<size_t>(-1);  // how many children the last layout placed
  int _arrangedPage = -1;
};
