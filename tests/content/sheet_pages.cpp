/*
 * Lays out the contact sheets: grids of single pictures, rows of assembled fighters, and a mock
 * battle on a background. Each writer makes sure of its art, builds a Page with its own scale and
 * origin, pastes sprites looked up by name, and saves. A name that isn't found is skipped without
 * an error, so a true result means the files were written, not that every picture is on them. Grid
 * serves the item sheets, while the other two writers place things by hand in world units.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/sheet.h"

namespace sheet {

namespace art = content::art;
using art::Hex;

namespace {

// Runs the drawing code just to collect names, in drawing order; the pieces themselves are not
// kept. Grid later finds the sprites by these names.
std::vector<std::string> EagerNames() {
  std::vector<std::string> names;
  art::DrawStartupArt([&](art::Piece&& p) { names.push_back(p.name); });
  art::DrawBattleArt([&](art::Piece&& p) { names.push_back(p.name); });
  return names;
}

// rfind from position 0 can match only at the start, so the rest of the string isn't searched.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Pictures on a grid, each scaled down to fit its cell if needed, pivot marked, name below.
bool Grid(const std::filesystem::path& file, const std::vector<std::string>& names, int columns,
          float cell, float zoom = 1.0f) {
  // Rounds up: 11 names in 10 columns make 2 rows. No names make 0 rows, and the minimum height
  // below still gives a valid page.
  int rows = int((names.size() + columns - 1) / columns);
  const float ppu = 100.0f;
  int w = int(columns * cell * ppu), h = int(rows * (cell + 0.25f) * ppu + 20);
  // World (0, 0) is the page's top left corner, so everything on the page has a negative y.
  Page page(w, std::max(h, 100), Hex(0x3b4a5c), ppu, {0, 0}, {0, 0});
  for (size_t i = 0; i < names.size(); ++i) {
    const engine::Sprite* s = engine::Sprites::Find(names[i]);
    if (!s) continue;
    // The cell follows from the index, so a picture that wasn't found leaves its cell blank and
    // the others stay put.
    int col = int(i) % columns, row = int(i) / columns;
    // Each row is a cell plus a 0.25 strip for the name. With 10 columns and a cell of 1.8, index
    // 11 is column 1, row 1, centred at (2.7, -3.0).
    Vec2 centre{(col + 0.5f) * cell, -(row * (cell + 0.25f) + cell * 0.5f + 0.05f)};
    // A lighter tile under each picture so dark outlines read.
    page.Tile(centre - Vec2{cell * 0.47f, cell * 0.47f}, centre + Vec2{cell * 0.47f, cell * 0.47f},
              Hex(0x52647a));
    // `zoom` is the upper limit, so at 1 a picture is never enlarged. In a 1.8 cell, a sprite 3.6
    // wide and 1 high gets min(1, 0.45, 1.548) = 0.45.
    float k = std::min({zoom, cell * 0.9f / s->size().x, cell * 0.86f / s->size().y});
    // The way from the pivot to the picture's middle. Taking it off centres the picture wherever
    // its pivot lies, and `at` is then the pivot's own place, which Mark shows.
    Vec2 mid{(0.5f - s->pivot().x) * s->size().x, (0.5f - s->pivot().y) * s->size().y};
    Vec2 at = centre - mid * k;
    page.Paste(*s, at, 0, k);
    page.Mark(at, Hex(0x30ff60));
    // Drops the first folder: "Items/hat_1" becomes "hat_1". Without a slash, npos + 1 wraps to 0
    // and the whole name stays.
    std::string label = names[i].substr(names[i].find('/') + 1);
    page.Label(label, centre + Vec2{0, -cell * 0.5f - 0.1f}, 0.12f, Hex(0xf0f0f0));
  }
  return page.Save(file);
}

}  // namespace

bool WriteItemSheets(const std::filesystem::path& dir) {
  art::EnsureBattleArt();
  std::vector<std::string> weapons, outfits, hud;
  for (const std::string& n : EagerNames()) {
    if (StartsWith(n, "Fighters/")) continue;
    // These prefixes must be tested before the general "Items/" below, or the weapons would land
    // among the outfits. Whatever matches neither test goes to the HUD sheet.
    if (StartsWith(n, "Items/weapon") || StartsWith(n, "Items/soldier") ||
        StartsWith(n, "Items/fireball") || StartsWith(n, "Arrows/") || StartsWith(n, "Fireballs/"))
      weapons.push_back(n);
    else if (StartsWith(n, "Items/") || StartsWith(n, "Outfits/"))
      outfits.push_back(n);
    else
      hud.push_back(n);
  }
  bool ok = Grid(dir / "sheet_weapons.png", weapons, 10, 1.8f);
  // Grid stands before `&& ok` so that a sheet that failed earlier doesn't stop this one from
  // being written.
  ok = Grid(dir / "sheet_outfits.png", outfits, 8, 1.6f) && ok;
  ok = Grid(dir / "sheet_hud.png", hud, 6, 3.2f) && ok;
  // A close look at chosen pictures: ARROWDUEL_ART_ZOOM=name,name,...
  if (const char* zoom = std::getenv("ARROWDUEL_ART_ZOOM")) {
    std::vector<std::string> names;
    std::string list = zoom;
    // Splits at commas and drops empty entries: "a,,b" gives a and b. After the last name `a`
    // passes the end, which stops the loop.
    for (size_t a = 0; a < list.size();) {
      size_t b = list.find(',', a);
      if (b == std::string::npos) b = list.size();
      if (b > a) names.push_back(list.substr(a, b - a));
      a = b + 1;
    }
    ok = Grid(dir / "sheet_zoom.png", names, 4, 4.0f, 3.0f) && ok;
  }
  return ok;
}

namespace {
// Picks a look's items for a tier from 0 to 4; the tier indexes five-entry arrays unchecked. Tier
// 0 has no hat or shield, and only the player gets armour and a cloak.
Outfit Dress(art::Look look, int tier) {
  using L = art::Look;
  std::string hats[] = {"", "Items/hat_1", "Items/hat_3", "Items/hat_5", "Items/hat_8"};
  std::string shields[] = {"", "Items/shield_1", "Items/shield_3", "Items/shield_5",
                           "Items/shield_8"};
  Outfit o;
  o.hat = hats[tier];
  o.shield = shields[tier];
  switch (look) {
    case L::player: {
      std::string bows[] = {"Items/weapon_defaul", "Items/weapon_4", "Items/weapon_8",
                            "Items/weapon_11", "Items/weapon_14"};
      o.weapon = bows[tier];
      if (tier > 0) {
        // Tiers 1 to 4 give sets 1, 2, 5 and 6.
        int a = std::min(6, tier + (tier > 2 ? 2 : 0));
        o.armor = "Outfits/armor_" + std::to_string(a);
        o.cloak = "Outfits/cloak_" + std::to_string(a);
      }
      break;
    }
    case L::mage:
      o.weapon = "Fighters/mage/staff";
      break;
    case L::soldier:
      // Tiers 0 to 4 give weapons 1, 2, 5, 6 and 7.
      o.weapon = "Items/soldier_weapon_" + std::to_string(1 + tier + (tier > 1 ? 2 : 0));
      break;
    default:
      o.weapon = "Items/weapon_" + (tier == 0 ? std::string("defaul") : std::to_string(tier * 2));
      break;
  }
  return o;
}
}  // namespace

bool WriteFighterSheet(const std::filesystem::path& dir) {
  art::EnsureBattleArt();
  const float ppu = 100.0f;
  // Row 1: every look bare; row 2: every look equipped; row 3: the player in every hat and
  // armour; row 4: the parts laid out with their pivots marked.
  Page page(2600, 1500, Hex(0x8fb4c8), ppu, {0, 0}, {0, 0});
  float ground1 = -3.0f, ground2 = -6.2f;
  page.Line({0, ground1}, {26, ground1}, 3, Hex(0x506040));
  page.Line({0, ground2}, {26, ground2}, 3, Hex(0x506040));
  int i = 0;
  for (art::Look look : art::kLooks) {
    const art::Rig& rig = art::FighterRig(look);
    // The page is 26 units wide, so ten looks fit: the tenth stands at 25.2 and an eleventh would
    // fall off the edge.
    float x = 1.8f + i * 2.6f;
    PasteFighter(page, rig, {x, ground1 + 0.64f}, Outfit{Dress(look, 0).weapon, "", "", "", ""});
    page.Label(art::ToString(look), {x, -0.35f}, 0.18f, Hex(0x1a1a2a));
    // Tiers run 1 to 4 and start again, so the sixth look (i = 5) wears tier 2.
    PasteFighter(page, rig, {x, ground2 + 0.64f}, Dress(look, i % 4 + 1));
    ++i;
  }
  // A line of player archers trying on the hats and armours, at half size.
  float ground3 = -9.4f;
  page.Line({0, ground3}, {26, ground3}, 3, Hex(0x506040));
  for (int k = 1; k <= 8; ++k) {
    Outfit o;
    // k = 1 takes the default bow, and 2 to 8 take weapons 8 to 14.
    o.weapon = "Items/weapon_" + (k == 1 ? std::string("defaul") : std::to_string(k + 6));
    o.hat = "Items/hat_" + std::to_string(k);
    o.shield = "Items/shield_" + std::to_string(k);
    if (k <= 6) {
      o.armor = "Outfits/armor_" + std::to_string(k);
      o.cloak = "Outfits/cloak_" + std::to_string(k);
    }
    // The root's height above the line shrinks with the fighter, so it stands on the line as the
    // full-size ones do.
    PasteFighter(page, art::FighterRig(art::Look::player),
                 {0.8f + k * 1.45f, ground3 + 0.64f * 0.7f}, o, 0.7f);
  }
  for (int k = 1; k <= 5; ++k) {
    Outfit o{"Items/soldier_weapon_" + std::to_string(k + 2), "Items/hat_" + std::to_string(k + 3),
             "Items/shield_" + std::to_string(k + 3), "", ""};
    PasteFighter(page, art::FighterRig(art::Look::soldier),
                 {13.2f + k * 1.45f, ground3 + 0.64f * 0.7f}, o, 0.7f);
  }
  // The parts of the player and the soldier, laid out with their pivots.
  float y = -12.6f;
  for (art::Look look : {art::Look::player, art::Look::soldier, art::Look::mage}) {
    // Seven parts 1.05 apart span 6.3 units, so the player's row ends at 7.3, short of the
    // soldier's start at 9.5.
    float x = look == art::Look::player ? 1.0f : (look == art::Look::soldier ? 9.5f : 17.5f);
    for (const char* part :
         {"head", "torso", "upper_arm", "forearm_front", "forearm_back", "thigh", "shin"}) {
      std::string name = std::string("Fighters/") + art::ToString(look) + "/" + part;
      const engine::Sprite* s = engine::Sprites::Find(name);
      // Skips before x moves on, so a missing part closes the row up instead of leaving a gap.
      if (!s) continue;
      page.Paste(*s, {x, y});
      page.Mark({x, y}, Hex(0xff2040));
      x += 1.05f;
    }
  }
  return page.Save(dir / "sheet_fighters.png");
}

bool WriteBackgroundSheet(const std::filesystem::path& dir, int index) {
  const art::BackgroundArt* bg = art::EnsureBackground(index);
  if (!bg) return false;
  art::EnsureBattleArt();
  // The view is 14 units high and about 24.9 wide with the world's origin in the middle, so y runs
  // from -7 to 7.
  const float ppu = 720.0f / 14.0f;
  Page page(1280, 720, Hex(0x000000), ppu, {0, 0}, {640, 360});
  for (const auto& l : bg->layers) {
    const engine::Sprite* s = engine::Sprites::Find(l.sprite);
    if (s) page.Paste(*s, l.position);
  }
  // A battle on it: the player at its stand, enemies on raised ground and on the ground.
  const engine::Sprite* platform = engine::Sprites::Find(bg->platform);
  Vec2 archer{4.0f, 0.2f}, mage{8.4f, 2.3f};
  if (platform) {
    page.Paste(*platform, archer - Vec2{0, 0.64f});
    page.Paste(*platform, mage - Vec2{0, 0.64f});
  }
  // The index varies the kit: 4 gives weapon 6, a hat, no shield, and armour with a cloak; 0 gives
  // weapon 2 and nothing else.
  PasteFighter(page, art::FighterRig(art::Look::player), {-6.57f, -3.66f},
               Outfit{"Items/weapon_" + std::to_string(2 + index), index % 3 ? "Items/hat_2" : "",
                      index % 2 ? "Items/shield_3" : "", index > 3 ? "Outfits/armor_3" : "",
                      index > 3 ? "Outfits/cloak_3" : ""});
  art::Look archers[] = {art::Look::archer_1, art::Look::archer_2, art::Look::archer_3};
  PasteFighter(page, art::FighterRig(archers[index % 3]), archer,
               Outfit{"Items/weapon_3", index % 2 ? "Items/hat_1" : "", "", "", ""});
  PasteFighter(page, art::FighterRig(art::Look::mage), mage,
               Outfit{"Fighters/mage/staff", "", "", "", ""});
  PasteFighter(page, art::FighterRig(art::Look::soldier), {0.5f, -3.66f},
               Outfit{"Items/soldier_weapon_2", "Items/hat_3", "Items/shield_2", "", ""});
  // Flying things and the HUD.
  if (auto* a = engine::Sprites::Find("Arrows/weapon_" + std::to_string(2 + index)))
    page.Paste(*a, {-2.5f, 0.5f}, -70.0f);
  // Glow, flame and core share one point and angle, so their order alone puts the core on top.
  if (auto* f = engine::Sprites::Find("Fireballs/yellow/glow")) page.Paste(*f, {5.0f, 3.2f}, 120);
  if (auto* f = engine::Sprites::Find("Fireballs/yellow/flame_1"))
    page.Paste(*f, {5.0f, 3.2f}, 120);
  if (auto* f = engine::Sprites::Find("Fireballs/yellow/core")) page.Paste(*f, {5.0f, 3.2f}, 120);
  if (auto* d = engine::Sprites::Find("Hud/dot"))
    for (int k = 0; k < 6; ++k) {
      // The dots follow a parabola and shrink as they go: the first is at (-5.6, -2.6) at full
      // size, the last, at t = 2.25, near (-2.0, -1.45) at 0.6.
      float t = k * 0.45f;
      page.Paste(*d, {-5.6f + t * 1.6f, -2.6f + t * 1.3f - t * t * 0.35f}, 0, 1.0f - k * 0.08f);
    }
  auto paste = [&](const char* n, Vec2 at, float scale = 1.0f) {
    if (auto* s = engine::Sprites::Find(n)) page.Paste(*s, at, 0, scale);
  };
  // Each frame is pasted before its fill, which would otherwise be painted over where they
  // overlap.
  paste("Hud/enemy_bar_frame", archer + Vec2{0, 1.75f});
  paste("Hud/enemy_bar_fill", archer + Vec2{-0.46f, 1.75f});
  paste("Hud/enemy_bar_frame", mage + Vec2{0, 1.75f});
  paste("Hud/enemy_bar_fill", mage + Vec2{-0.46f, 1.75f});
  paste("Hud/bar_frame", {-9.6f, 6.2f}, 0.9f);
  paste("Hud/bar_health", {-9.6f, 6.2f}, 0.9f);
  paste("Hud/icon_health", {-11.1f, 6.2f}, 0.9f);
  paste("Hud/bar_frame", {-9.6f, 5.55f}, 0.9f);
  paste("Hud/bar_shield", {-9.6f, 5.55f}, 0.9f);
  paste("Hud/icon_shield", {-11.1f, 5.55f}, 0.9f);
  paste("Hud/pause", {11.5f, 6.2f}, 0.9f);
  paste("Hud/coin", {8.9f, 6.2f}, 1.2f);
  return page.Save(dir / ("sheet_bg_" + std::to_string(index) + ".png"));
}

}  // namespace sheet
