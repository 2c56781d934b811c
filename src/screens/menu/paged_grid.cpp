#include "screens/menu/paged_grid.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "screens/the_sound_manager.h"

namespace {
int Fit(float room, float cell, float gap) {
  return std::max(1, static_cast<int>((room + gap) / (cell + gap)));
}
}  // namespace

int PagedGrid::CELLS_PER_PAGE() const {
  auto* rect = GetComponent<engine::RectTransform>();
  engine::Vec2 room = rect ? rect->size() : vCell;
  return Fit(room.x, vCell.x, vSpacing.x) * Fit(room.y, vCell.y, vSpacing.y);
}

int PagedGrid::PAGE_COUNT() const {
  int cells = static_cast<int>(transform().childCount());
  int per = CELLS_PER_PAGE();
  return std::max(1, (cells + per - 1) / per);
}

void PagedGrid::Awake() {
  auto turn = [this](int by) {
    PlaySound(TheSoundManager::SOUND::ui_click_next);
    ShowPage(_page + by);
  };
  if (engine::Button* b = buPrevious.get()) b->onClick.AddListener([turn] { turn(-1); });
  if (engine::Button* b = buNext.get()) b->onClick.AddListener([turn] { turn(1); });
}

void PagedGrid::OnEnable() { Arrange(); }

void PagedGrid::LateUpdate() {
  // Rows come after the grid is made; a new one is placed in the frame it arrives.
  if (transform().childCount() != _arranged || _page != _arrangedPage) Arrange();
}

void PagedGrid::ShowPage(int page) {
  _page = std::clamp(page, 0, PAGE_COUNT() - 1);
  Arrange();
}

void PagedGrid::Arrange() {
  auto* rect = GetComponent<engine::RectTransform>();
  if (!rect) return;
  const engine::Vec2 room = rect->size();
  const int columns = Fit(room.x, vCell.x, vSpacing.x);
  const int rows = Fit(room.y, vCell.y, vSpacing.y);
  const int per = columns * rows;
  const auto& children = transform().children();
  const int count = static_cast<int>(children.size());
  _page = std::clamp(_page, 0, PAGE_COUNT() - 1);
  const int first = _page * per;
  // A short last page keeps the full page's columns, so its cells stand where the first's do;
  // a list shorter than a row is centred.
  const int used = count > per ? columns : std::clamp(count, 1, columns);
  const float width = used * vCell.x + (used - 1) * vSpacing.x;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& cell = children[static_cast<size_t>(i)]->gameObject();
    const int k = i - first;
    const bool shown = k >= 0 && k < per;
    cell.SetActive(shown);
    if (!shown) continue;
    if (auto* r = cell.GetComponent<engine::RectTransform>()) {
      const int column = k % columns, row = k / columns;
      r->anchorMin({0.5f, 1});
      r->anchorMax({0.5f, 1});
      r->pivot({0, 1});
      r->sizeDelta(vCell);
      r->anchoredPosition(
          {-width * 0.5f + column * (vCell.x + vSpacing.x), -row * (vCell.y + vSpacing.y)});
    }
  }
  const int pages = PAGE_COUNT();
  if (engine::Button* b = buPrevious.get()) {
    b->gameObject().SetActive(pages > 1);
    b->interactable(_page > 0);
  }
  if (engine::Button* b = buNext.get()) {
    b->gameObject().SetActive(pages > 1);
    b->interactable(_page < pages - 1);
  }
  if (engine::Text* t = txtPage.get()) {
    t->gameObject().SetActive(pages > 1);
    t->text(engine::Str(_page + 1, " / ", pages));
  }
  _arranged = children.size();
  _arrangedPage = _page;
}
