#include "screens/menu/gifts_preview.h"

#include "engine/ui/ui.h"
#include "flow/the_event_manager.h"
#include "screens/popups/video_reward.h"

void GiftsPreview::OnEnable() {
  HandleUpdateInfo();
  // A paid gift posts OnUpdateInfo as its stock grows.
  TheEventManager::OnUpdateInfo += GameEvent(this, &GiftsPreview::HandleUpdateInfo);
}

void GiftsPreview::OnDisable() {
  TheEventManager::OnUpdateInfo -= GameEvent(this, &GiftsPreview::HandleUpdateInfo);
}

void GiftsPreview::HandleUpdateInfo() {
  for (size_t i = 0; i < LIST_CARD.size(); ++i) {
    const int gift = static_cast<int>(i) + 1;
    const Card& c = LIST_CARD[i];
    if (engine::GameObject* next = c.objNext.get()) next->SetActive(gift == VideoReward::iIndex);
    if (engine::GameObject* taken = c.objTaken.get()) taken->SetActive(gift < VideoReward::iIndex);
    // The gifts still to come stand a little back, as the offer shows them.
    if (engine::Image* card = c.imaCard.get())
      card->color(gift == VideoReward::iIndex ? engine::Color{1, 1, 1, 1}
                                              : engine::Color{0.85f, 0.85f, 0.85f, 1});
  }
}
