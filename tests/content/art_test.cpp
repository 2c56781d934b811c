// The battle's art: every picture the catalogue names exists, the pictures have sizes and
// pivots that fit together, the fighters assemble to their height, the backgrounds fill the
// view, and drawing is the same every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/art/art.h"
#include "content/popups/popup_art.h"
#include "content/registry.h"
#include "content/sandbox_art.h"
#include "content/sheet.h"
#include "engine/render/sprite.h"

namespace art = content::art;
using engine::Sprite;
using engine::Sprites;
using engine::Vec2;

namespace {

// Every picture name in the catalogue: the string values of keys starting with "spr".
void CollectPictures(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key().rfind("spr", 0) == 0 && it->is_string() && !it->get<std::string>().empty())
        out.insert(it->get<std::string>());
      CollectPictures(*it, out);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) CollectPictures(v, out);
  }
}

std::set<std::string> CataloguePictures() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(
           std::filesystem::path(ARROWDUEL_CONTENT_DIR) / "catalogue")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    CollectPictures(nlohmann::json::parse(in), names);
  }
  return names;
}

std::vector<art::Piece> DrawAll() {
  std::vector<art::Piece> pieces;
  auto keep = [&](art::Piece&& p) { pieces.push_back(std::move(p)); };
  art::DrawStartupArt(keep);
  art::DrawBattleArt(keep);
  return pieces;
}

bool HasInk(const engine::Bitmap& b) {
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if ((b.At(x, y) >> 24) > 150) return true;
  return false;
}

// Alpha of a sprite at a point of its own local space (units from the pivot); 0 outside.
int AlphaAt(const Sprite& s, Vec2 local) {
  const engine::Bitmap& b = s.bitmap();
  float px = (local.x / s.size().x + s.pivot().x) * b.width();
  float py = (1 - (local.y / s.size().y + s.pivot().y)) * b.height();
  int x = int(std::floor(px)), y = int(std::floor(py));
  if (x < 0 || y < 0 || x >= b.width() || y >= b.height()) return 0;
  return int(b.At(x, y) >> 24);
}

}  // namespace

TEST(ArtTest, EveryCataloguePictureIsASpriteOnceTheContentIsRegistered) {
  content::RegisterAll();
  std::set<std::string> names = CataloguePictures();
  ASSERT_GT(names.size(), 60u);  // weapons, hats, shields, armours, cloaks, supports, the logo
  for (const std::string& n : names) EXPECT_TRUE(Sprites::Has(n)) << n;
  // The menu archer is there from the start; the battle's pieces wait for the first battle.
  EXPECT_TRUE(Sprites::Has("Fighters/player/head"));
  EXPECT_TRUE(Sprites::Has("Hud/coin"));
  EXPECT_FALSE(Sprites::Has("Fighters/soldier/shin"));
  EXPECT_GT(art::EnsureBattleArt(), 0.0);
  EXPECT_EQ(art::EnsureBattleArt(), 0.0) << "drawn once";
  for (const char* n : {"Arrows/weapon_defaul", "Arrows/weapon_14", "Fireballs/boss/core",
                        "Fireballs/freeze/flame_3", "Fighters/soldier/shin", "Fighters/mage/staff",
                        "Fighters/archer_3/forearm_back", "Hud/enemy_bar_fill", "Hud/dot",
                        "Hud/headshot", "Fx/ice_block"})
    EXPECT_TRUE(Sprites::Has(n)) << n;
}

TEST(ArtTest, PicturesHaveSensibleSizesAndPivots) {
  std::vector<art::Piece> pieces = DrawAll();
  std::set<std::string> seen;
  for (const art::Piece& p : pieces) {
    SCOPED_TRACE(p.name);
    EXPECT_TRUE(seen.insert(p.name).second) << "drawn twice";
    EXPECT_GT(p.bitmap.width(), 4);
    EXPECT_GT(p.bitmap.height(), 4);
    EXPECT_LE(p.bitmap.width(), 1024);
    EXPECT_LE(p.bitmap.height(), 1024);
    EXPECT_GE(p.pivot.x, 0.0f);
    EXPECT_LE(p.pivot.x, 1.0f);
    EXPECT_GE(p.pivot.y, 0.0f);
    EXPECT_LE(p.pivot.y, 1.0f);
    EXPECT_TRUE(HasInk(p.bitmap));
    // Held, worn and flying pictures are mirrored in place, so their pivot is centred in x.
    bool centred = p.name.rfind("Items/", 0) == 0 || p.name.rfind("Arrows/", 0) == 0 ||
                   p.name.rfind("Fireballs/", 0) == 0 || p.name == "Fighters/mage/staff";
    if (centred) {
      EXPECT_FLOAT_EQ(p.pivot.x * p.bitmap.width(), p.bitmap.width() * 0.5f);
    }
    float w = p.bitmap.width() / p.ppu, h = p.bitmap.height() / p.ppu;
    if (p.name.rfind("Items/weapon_", 0) == 0) {
      EXPECT_GT(h, 1.2f);
      EXPECT_LT(h, 2.2f);
    }
    if (p.name.rfind("Items/hat_", 0) == 0) {
      EXPECT_GT(w, 0.6f);
      EXPECT_LT(w, 1.2f);
    }
    if (p.name.rfind("Arrows/", 0) == 0) {
      EXPECT_GT(h, 4 * w) << "arrows point along +y";
    }
    // Sliced pictures keep their borders inside the picture.
    if (p.border.left > 0) {
      EXPECT_LT(p.border.left + p.border.right, float(p.bitmap.width()));
      EXPECT_LT(p.border.top + p.border.bottom, float(p.bitmap.height()));
    }
  }
  // Each bow outshines the one before it: the later ones are at least as tall.
  auto height = [&](const std::string& n) {
    for (const auto& p : pieces)
      if (p.name == n) return p.bitmap.height() / p.ppu;
    return 0.0f;
  };
  EXPECT_LT(height("Items/weapon_defaul"), height("Items/weapon_14"));
  // The enemy bar's fill shrinks towards its left end.
  for (const auto& p : pieces) {
    if (p.name == "Hud/enemy_bar_fill") {
      EXPECT_NEAR(p.pivot.x, 0.0f, 1e-3f);
    }
  }
}

TEST(ArtTest, EveryFighterAssemblesToItsHeightWithTheSolesOnTheGround) {
  art::RegisterArt();
  art::EnsureBattleArt();
  for (art::Look look : art::kLooks) {
    SCOPED_TRACE(art::ToString(look));
    const art::Rig& rig = art::FighterRig(look);
    struct W {
      Vec2 pos;
      float rot;
    };
    std::map<std::string, W> world;
    float top = -1e9f, bottom = 1e9f;
    for (const art::RigPart& p : rig.parts) {
      W parent{{0, 0}, 0};
      if (!p.parent.empty()) {
        ASSERT_TRUE(world.count(p.parent)) << p.name << " before its parent " << p.parent;
        parent = world[p.parent];
      }
      W me{parent.pos + p.at.Rotated(parent.rot), parent.rot + p.rotation};
      world[p.name] = me;
      if (p.sprite.empty()) continue;
      const Sprite* s = Sprites::Find(p.sprite);
      ASSERT_NE(s, nullptr) << p.sprite;
      // The extent of the part's solid pixels, in the fighter's space.
      const engine::Bitmap& b = s->bitmap();
      for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) {
          if ((b.At(x, y) >> 24) < 128) continue;
          Vec2 local{(x + 0.5f) / s->pixelsPerUnit() - s->pivot().x * s->size().x,
                     (b.height() - y - 0.5f) / s->pixelsPerUnit() - s->pivot().y * s->size().y};
          Vec2 w = me.pos + local.Rotated(me.rot);
          top = std::max(top, w.y);
          bottom = std::min(bottom, w.y);
        }
    }
    EXPECT_NEAR(bottom, -0.64f, 0.04f) << "soles";
    EXPECT_NEAR(top - bottom, 2.2f, 0.12f) << "height";
    // Every slot the outfit fills exists.
    for (const char* slot : {"slot_weapon", "slot_hat", "slot_shield", "slot_armor", "slot_cloak"})
      EXPECT_TRUE(world.count(slot)) << slot;
  }
  // The skull centre the hats are drawn around lies inside the head picture.
  const Sprite* head = Sprites::Find("Fighters/player/head");
  ASSERT_NE(head, nullptr);
  EXPECT_GT(AlphaAt(*head, {0.04f, 0.33f}), 200);
}

// Shapes with no inside or no extent (a polygon of two points, an empty union, a shape far
// off the picture) draw nothing and do not upset the canvas.
TEST(ArtTest, DegenerateShapesDrawNothing) {
  art::Canvas c(80.0f, {-0.5f, -0.5f}, {0.5f, 0.5f});
  art::Cel cel(art::Hex(0xff0000));
  c.Paint(art::Poly({{0, 0}, {0.2f, 0.2f}}), cel);
  c.Paint(art::Union(std::vector<art::Shape>{}), cel);
  c.Fill(art::Poly({}), art::Hex(0x00ff00));
  c.Paint(art::Circle({1e8f, -1e8f}, 0.3f), cel);
  c.Aura(art::Poly({{0, 0}}), 0.2f, art::Hex(0x0000ff));
  c.Stroke(art::Union(art::Shape{}, art::Shape{}), 0.1f, art::Hex(0x0000ff));
  const engine::Bitmap& b = c.bitmap();
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) ASSERT_EQ(b.At(x, y), 0u) << x << "," << y;
  // A real shape still draws.
  c.Paint(art::Circle({0, 0}, 0.3f), cel);
  EXPECT_TRUE(HasInk(c.bitmap()));
}

TEST(ArtTest, DrawingIsTheSameEveryTime) {
  std::vector<art::Piece> a = DrawAll(), b = DrawAll();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].name);
    ASSERT_EQ(a[i].name, b[i].name);
    ASSERT_EQ(a[i].bitmap.width(), b[i].bitmap.width());
    ASSERT_EQ(a[i].bitmap.height(), b[i].bitmap.height());
    EXPECT_TRUE(std::equal(a[i].bitmap.data(),
                           a[i].bitmap.data() + size_t(a[i].bitmap.width()) * a[i].bitmap.height(),
                           b[i].bitmap.data()));
  }
  for (int bg : {0, 7}) {
    std::vector<art::Piece> x, y;
    art::DrawBackground(bg, [&](art::Piece&& p) { x.push_back(std::move(p)); });
    art::DrawBackground(bg, [&](art::Piece&& p) { y.push_back(std::move(p)); });
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) {
      SCOPED_TRACE(x[i].name);
      ASSERT_EQ(x[i].bitmap.width(), y[i].bitmap.width());
      ASSERT_EQ(x[i].bitmap.height(), y[i].bitmap.height());
      EXPECT_TRUE(
          std::equal(x[i].bitmap.data(),
                     x[i].bitmap.data() + size_t(x[i].bitmap.width()) * x[i].bitmap.height(),
                     y[i].bitmap.data()));
    }
  }
}

TEST(ArtTest, BackgroundsAreDrawnOnFirstUseAndFillTheView) {
  EXPECT_EQ(art::EnsureBackground(-1), nullptr);
  EXPECT_EQ(art::EnsureBackground(art::kBackgroundCount), nullptr);
  EXPECT_FALSE(Sprites::Has("Bgs/bg_5/sky")) << "not drawn before it is asked for";
  for (int i = 0; i < art::kBackgroundCount; ++i) {
    SCOPED_TRACE(i);
    const art::BackgroundArt* bg = art::EnsureBackground(i);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(art::EnsureBackground(i), bg) << "drawn once";
    ASSERT_TRUE(Sprites::Has(bg->platform));
    auto sampleAt = [&](const art::BackgroundLayer& l, Vec2 world) {
      const Sprite* s = Sprites::Find(l.sprite);
      return s ? AlphaAt(*s, world - l.position) : -1;
    };
    const auto& sky = bg->layers[0];
    const auto& near = bg->layers[3];
    for (const auto& l : bg->layers) {
      const Sprite* s = Sprites::Find(l.sprite);
      ASSERT_NE(s, nullptr) << l.sprite;
      EXPECT_GE(s->size().x, 26.0f) << l.sprite << " covers the view with room for parallax";
    }
    for (float x = -12.4f; x <= 12.4f; x += 0.8f) {
      // The sky covers the whole view, and the ground the fighters stand on is solid.
      for (float y = -6.9f; y <= 6.9f; y += 1.15f) EXPECT_EQ(sampleAt(sky, {x, y}), 255);
      EXPECT_EQ(sampleAt(near, {x, art::kGroundY - 0.08f}), 255) << x;
      EXPECT_EQ(sampleAt(near, {x, -6.95f}), 255) << x;
    }
    // Nothing of the near layer stands in front of the player archer.
    EXPECT_LT(sampleAt(near, {-6.57f, -3.2f}), 40);
    EXPECT_LT(sampleAt(near, {-6.57f, -2.4f}), 40);
    EXPECT_LT(bg->layers[0].order, bg->layers[3].order);
  }
}

// Art that waits to be painted until it is first drawn (headless runs) takes its sprites'
// names, sizes, pivots and borders from a dry run of the drawing: for every group of pictures
// they are those of the painted pictures, in the same order, and a dry run paints nothing.
TEST(ArtTest, ADryRunAnnouncesThePicturesThePaintingMakes) {
  struct Group {
    std::string name;
    std::function<void(const art::Sink&)> draw;
  };
  std::vector<Group> groups{{"start-up", art::DrawStartupArt},
                            {"battle", art::DrawBattleArt},
                            {"popups", content::popups::DrawPopupArt}};
  for (int i = 0; i < art::kBackgroundCount; ++i)
    groups.push_back({"background " + std::to_string(i),
                      [i](const art::Sink& sink) { art::DrawBackground(i, sink); }});
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    std::vector<art::Piece> painted, dry;
    g.draw([&](art::Piece&& p) { painted.push_back(std::move(p)); });
    {
      art::DryRun run;
      g.draw([&](art::Piece&& p) { dry.push_back(std::move(p)); });
    }
    ASSERT_FALSE(painted.empty());
    ASSERT_EQ(dry.size(), painted.size());
    for (size_t i = 0; i < dry.size(); ++i) {
      const art::Piece &d = dry[i], &p = painted[i];
      SCOPED_TRACE(p.name);
      EXPECT_EQ(d.name, p.name);
      EXPECT_EQ(d.width, p.bitmap.width());
      EXPECT_EQ(d.height, p.bitmap.height());
      EXPECT_EQ(p.width, p.bitmap.width());
      EXPECT_EQ(d.ppu, p.ppu);
      EXPECT_EQ(d.pivot.x, p.pivot.x);
      EXPECT_EQ(d.pivot.y, p.pivot.y);
      EXPECT_EQ(d.border.left, p.border.left);
      EXPECT_EQ(d.border.top, p.border.top);
      EXPECT_EQ(d.bitmap.width(), 0) << "a dry run keeps no pixels";
    }
  }
}

// Pictures registered while sprites may wait are there at once with their sizes, and all of
// them are painted, exactly as at once, the first time one of them is drawn.
TEST(ArtTest, RegisteredPicturesArePaintedWhenOneOfThemIsFirstDrawn) {
  int paintings = 0;
  auto draw = [&paintings](const art::Sink& sink) {
    art::Canvas a(80.0f, {-0.5f, -0.5f}, {0.5f, 0.5f});
    a.Paint(art::Circle({0, 0}, 0.4f), art::Cel(art::Hex(0xd8383c)));
    paintings += a.dry() ? 0 : 1;
    art::Piece p = art::Finish("Test/waiting_a", std::move(a));
    p.border = {3, 4, 5, 6};
    sink(std::move(p));
    art::Canvas b(40.0f, {0.0f, 0.0f}, {2.0f, 1.0f});
    b.Fill(art::Box({0.2f, 0.2f}, {1.8f, 0.8f}, 0.1f), art::Hex(0x3a8fdc));
    art::Emit(sink, "Test/waiting_b", std::move(b));
  };
  std::vector<art::Piece> atOnce;
  draw([&](art::Piece&& p) { atOnce.push_back(std::move(p)); });
  ASSERT_EQ(paintings, 1);

  Sprites::paintWhenDrawn(true);
  art::RegisterPictures(draw);
  Sprites::paintWhenDrawn(false);
  EXPECT_EQ(paintings, 1) << "nothing painted when registered";
  Sprite* a = Sprites::Find("Test/waiting_a");
  Sprite* b = Sprites::Find("Test/waiting_b");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(a->waiting());
  EXPECT_TRUE(b->waiting());
  EXPECT_EQ(a->width(), atOnce[0].bitmap.width());
  EXPECT_EQ(b->height(), atOnce[1].bitmap.height());
  EXPECT_FLOAT_EQ(b->size().x, 2.0f);
  EXPECT_EQ(a->border().right, 5.0f);

  const engine::Bitmap& drawnB = b->bitmap();  // as the renderer asks for it
  EXPECT_EQ(paintings, 2);
  EXPECT_FALSE(a->waiting()) << "one painting paints the whole group";
  EXPECT_FALSE(b->waiting());
  a->bitmap();
  EXPECT_EQ(paintings, 2) << "painted once";
  for (auto [sprite, piece] : {std::pair{a, &atOnce[0]}, std::pair{b, &atOnce[1]}}) {
    const engine::Bitmap& got = sprite == b ? drawnB : sprite->bitmap();
    ASSERT_EQ(got.width(), piece->bitmap.width());
    ASSERT_EQ(got.height(), piece->bitmap.height());
    EXPECT_TRUE(std::equal(got.data(), got.data() + size_t(got.width()) * got.height(),
                           piece->bitmap.data()))
        << sprite->name();
  }
}

// With ARROWDUEL_ART_SHEET=<dir>, writes contact sheets of everything there.
TEST(ArtTest, ContactSheets) {
  const char* dir = std::getenv("ARROWDUEL_ART_SHEET");
  if (!dir || !*dir) GTEST_SKIP() << "set ARROWDUEL_ART_SHEET=<dir> to write the contact sheets";
  std::filesystem::path out(dir);
  std::filesystem::create_directories(out);
  art::RegisterArt();
  art::EnsureBattleArt();
  EXPECT_TRUE(sheet::WriteItemSheets(out));
  EXPECT_TRUE(sheet::WriteFighterSheet(out));
  for (int i = 0; i < art::kBackgroundCount; ++i) EXPECT_TRUE(sheet::WriteBackgroundSheet(out, i));
}

// A headless start of the practice range paints none of its pictures: each waits, with its
// size, until a screenshot first draws it, and is painted then.
TEST(ArtTest, ThePracticeRangeArtWaitsUntilDrawn) {
  if (Sprites::Has("Sandbox/arrow"))
    GTEST_SKIP() << "the practice range's art is made once a run; run this test on its own";
  const std::vector<std::string> names{
      "Sandbox/sky",        "Sandbox/sun",       "Sandbox/hills_far", "Sandbox/hills_near",
      "Sandbox/cloud",      "Sandbox/ground",    "Sandbox/tuft",      "Sandbox/archer",
      "Sandbox/arrow",      "Sandbox/bow_arm",   "Sandbox/target",    "Sandbox/stand",
      "Sandbox/flyer",      "Sandbox/dummy_arm", "Sandbox/dummy_leg", "Sandbox/dummy_torso",
      "Sandbox/dummy_head", "Sandbox/pole"};
  Sprites::paintWhenDrawn(true);
  content::MakeSandboxArt();
  Sprites::paintWhenDrawn(false);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Sprite* s = Sprites::Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->waiting()) << "painted at the start";
    EXPECT_GT(s->width(), 0);
    EXPECT_GT(s->height(), 0);
    const engine::Bitmap& got = s->bitmap();  // as the renderer asks for it
    EXPECT_FALSE(s->waiting());
    ASSERT_EQ(got.width(), s->width());
    ASSERT_EQ(got.height(), s->height());
    bool seen = false;  // something is painted: not a clear picture
    for (size_t p = 0; p < size_t(got.width()) * got.height() && !seen; ++p)
      seen = (got.data()[p] >> 24) != 0;
    EXPECT_TRUE(seen);
  }
}
