#include "screens/popups/setting.h"

#include "engine/render/sprite.h"
#include "engine/ui/ui.h"
#include "progression/the_data_manager.h"
#include "screens/music_manager.h"
#include "screens/popups/note.h"
#include "screens/the_sound_manager.h"
#include "screens/the_ui_manager.h"

using SOUND = TheSoundManager::SOUND;

namespace {
engine::Text* LabelOf(engine::Button* b) {
  return b ? b->gameObject().GetComponentInChildren<engine::Text>(true) : nullptr;
}
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
// The button an audio choice shows while off: grey, not its own colour made darker. Without
// that picture the button's own is tinted grey.
constexpr const char* kOffButton = "Popups/button_grey";

void Look(engine::Button* b, engine::Sprite* onSprite, bool muted, const char* offText,
          const char* onText, engine::Color onColor) {
  if (!b) return;
  if (auto* bg = b->GetComponent<engine::Image>()) {
    engine::Sprite* off = engine::Sprites::Find(kOffButton);
    if (muted && off)
      bg->sprite(off);
    else if (onSprite)
      bg->sprite(onSprite);
    bg->color(muted && !off ? kGrey : engine::Color{1, 1, 1, 1});
  }
  if (auto* label = LabelOf(b)) {
    label->text(muted ? offText : onText);
    label->color(muted ? engine::Color{0.9f, 0.9f, 0.9f, 0.9f} : onColor);
  }
}
std::string InfoLink(std::string InfoGame::*field) {
  TheDataManager* data = TheDataManager::Instance();
  return data ? data->GAME_INFO.*field : std::string();
}
}  // namespace

void Setting::Awake() {
  // How "on" looks, taken once: a later opening may find the button showing "off".
  if (auto* label = LabelOf(buMusic.get())) m_ColorOfAudioText = label->color();
  for (auto [button, sprite] :
       {std::pair{buMusic.get(), &_sprMusicOn}, {buSound.get(), &_sprSoundOn}})
    if (auto* bg = button ? button->GetComponent<engine::Image>() : nullptr) *sprite = bg->sprite();
  for (engine::Button* b :
       {buBack.get(), buMenu.get(), buMusic.get(), buSound.get(), buFacebook.get(), buLikeUs.get(),
        buReport.get(), buAbout.get(), buMoregame.get(), buReset.get()})
    if (b) b->onClick.AddListener([this, b] { SetButton(b); });
}

void Setting::OnEnable() { Init(); }

void Setting::Init() {
  MusicManager* music = MusicManager::Instance();
  TheSoundManager* sound = TheSoundManager::Instance();
  Look(buMusic.get(), _sprMusicOn, music && music->Mute(), "音乐 关", "音乐 开",
       m_ColorOfAudioText);
  Look(buSound.get(), _sprSoundOn, sound && sound->Mute(), "音效 关", "音效 开",
       m_ColorOfAudioText);
}

void Setting::SetButton(engine::Button* button) {
  TheUiManager* ui = TheUiManager::Instance();
  if (button == buBack.get()) {
    PlaySound(SOUND::ui_click_back);
    if (ui) ui->HidePopup(TheUiManager::POP_UP::setting);
    return;
  }
  PlaySound(SOUND::ui_click_next);
  if (button == buMusic.get()) {
    if (MusicManager* music = MusicManager::Instance()) music->Mute(!music->Mute());
    Init();
  } else if (button == buSound.get()) {
    if (TheSoundManager* sound = TheSoundManager::Instance()) sound->Mute(!sound->Mute());
    Init();
  } else if (button == buMenu.get()) {
    if (ui) ui->LoadScene(TheUiManager::SCENE::Menu);
  } else if (button == buFacebook.get()) {
    if (ui) ui->LoadLink(InfoLink(&InfoGame::strFacebook));
  } else if (button == buLikeUs.get()) {
    if (ui) ui->LoadLink(InfoLink(&InfoGame::strLinkLike));
  } else if (button == buMoregame.get()) {
    if (ui) ui->LoadLink(InfoLink(&InfoGame::strLinkMoreGame));
  } else if (button == buReport.get()) {
    if (ui) ui->ReportEmail();
  } else if (button == buAbout.get()) {
    if (ui) ui->ShowPopup(TheUiManager::POP_UP::about_us);
  } else if (button == buReset.get()) {
    // Everything is lost, so the player says so first.
    if (ui) ui->ShowPopup(TheUiManager::POP_UP::note);
    Note::SetNote("reset_game");
  }
}
