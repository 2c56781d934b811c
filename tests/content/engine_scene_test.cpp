// The art put together by the engine itself: a background's layers and fighters built from
// their rigs as objects with sprite renderers, drawn by the headless renderer, match the
// contact sheet's own assembly of the same scene.
#include <cmath>
#include <cstdlib>
#include <map>

#include "content/art/art.h"
#include "content/sheet.h"
#include "engine/platform_fixture.h"

namespace art = content::art;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Sprites;
using engine::Vec2;

namespace {

struct Fighter {
  art::Look look;
  Vec2 root;
  sheet::Outfit outfit;
};

// The fighters of the scene: the player at its stand, an archer on raised ground, a soldier
// walking in.
std::vector<Fighter> Cast() {
  return {
      {art::Look::player,
       {-6.57f, -3.66f},
       {"Items/weapon_5", "Items/hat_2", "Items/shield_3", "Outfits/armor_3", "Outfits/cloak_3"}},
      {art::Look::archer_2, {4.0f, 0.2f}, {"Items/weapon_3", "Items/hat_1", "", "", ""}},
      {art::Look::soldier,
       {0.5f, -3.66f},
       {"Items/soldier_weapon_2", "Items/hat_3", "Items/shield_2", "", ""}}};
}

std::string SlotPicture(const art::RigPart& p, const sheet::Outfit& o) {
  if (p.name == "slot_weapon") return o.weapon;
  if (p.name == "slot_hat") return o.hat;
  if (p.name == "slot_shield") return o.shield;
  if (p.name == "slot_armor") return o.armor;
  if (p.name == "slot_cloak") return o.cloak;
  return p.sprite;
}

}  // namespace

class ArtInTheEngineTest : public PlatformTest {};

TEST_F(ArtInTheEngineTest, TheEngineDrawsTheRigsAsTheContactSheetDoes) {
  art::RegisterArt();
  art::EnsureBattleArt();
  const art::BackgroundArt* bg = art::EnsureBackground(0);
  ASSERT_NE(bg, nullptr);
  MakeCamera();

  for (const art::BackgroundLayer& l : bg->layers) {
    GameObject* o = world().CreateObject(l.sprite);
    o->transform().position(l.position);
    o->AddComponent<SpriteRenderer>(Sprites::Find(l.sprite))->sortingOrder(l.order);
  }
  GameObject* ground = world().CreateObject("platform");
  ground->transform().position(Vec2{4.0f, 0.2f} - Vec2{0, 0.64f});
  ground->AddComponent<SpriteRenderer>(Sprites::Find(bg->platform))->sortingOrder(0);

  int fighterBase = 100;
  for (const Fighter& f : Cast()) {
    const art::Rig& rig = art::FighterRig(f.look);
    GameObject* root = world().CreateObject(art::ToString(f.look));
    root->transform().position(f.root);
    std::map<std::string, GameObject*> made;
    for (const art::RigPart& p : rig.parts) {
      GameObject* parent = p.parent.empty() ? root : made.at(p.parent);
      GameObject* o = world().CreateObject(p.name, &parent->transform());
      o->transform().localPosition(p.at);
      o->transform().localRotation(p.rotation);
      made[p.name] = o;
      std::string picture = SlotPicture(p, f.outfit);
      if (picture.empty()) continue;
      auto* r = o->AddComponent<SpriteRenderer>(Sprites::Find(picture));
      ASSERT_NE(r->sprite(), nullptr) << picture;
      r->sortingOrder(fighterBase + p.order);
      r->flipX(p.flipX);
    }
    fighterBase += 100;
  }
  engine::Bitmap frame = Capture();
  ASSERT_EQ(frame.width(), 1280);
  ASSERT_EQ(frame.height(), 720);

  // The same scene assembled by the contact sheet's own code from the same numbers.
  sheet::Page page(1280, 720, art::Hex(0x000000), 720.0f / 14.0f, {0, 0}, {640, 360});
  for (const art::BackgroundLayer& l : bg->layers) page.Paste(*Sprites::Find(l.sprite), l.position);
  page.Paste(*Sprites::Find(bg->platform), Vec2{4.0f, 0.2f} - Vec2{0, 0.64f});
  for (const Fighter& f : Cast())
    sheet::PasteFighter(page, art::FighterRig(f.look), f.root, f.outfit);

  if (const char* dir = std::getenv("ARROWDUEL_ART_SHEET")) {
    std::filesystem::create_directories(dir);
    sheet::SavePng(frame, std::filesystem::path(dir) / "sheet_engine_bg_0.png");
  }

  // Filtering differs a little; the pictures and their places must not.
  const engine::Bitmap& mine = page.bitmap();
  double sum = 0;
  int far = 0;
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      engine::Color a = frame.ColorAt(x, y), b = mine.ColorAt(x, y);
      float d = (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3.0f;
      sum += d;
      far += d > 0.25f;
    }
  EXPECT_LT(sum / (1280.0 * 720.0), 0.02) << "mean difference";
  EXPECT_LT(far, 1280 * 720 / 100) << "pixels far apart";
  // The player's face is where the rig puts it: neither sky nor ground colour above the stand.
  engine::Color face = frame.ColorAt(640 + int(-6.45f * 720 / 14), 360 - int(-2.55f * 720 / 14));
  EXPECT_GT(face.r, face.b) << "skin, not sky";
}
