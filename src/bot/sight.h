#pragma once
// What the bot sees of the battle, as a player's eye does: where each enemy on the field has
// its head and body, what it wears, whether it is the boss, how fast it moves (judged from
// where it was seen in the last frames; a jump such as a mage's blink starts the judging
// anew), and the enemy projectiles in the air. Nothing the game keeps hidden (health numbers,
// its draws, what an enemy is about to do).
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "flow/the_enum_manager.h"

class BodyComponent;
class CharacterBase;

namespace bot {

struct SeenEnemy {
  engine::Ref<CharacterBase> who;
  int id = 0;
  TheEnumManager::KIND_OF_CHARACTER kind = TheEnumManager::KIND_OF_CHARACTER::enemy_archer;
  bool boss = false;
  bool hat = false;     // a hat stops the next head hits
  bool shield = false;  // a shield stops body hits
  engine::Vec2 head;
  engine::Vec2 body;
  engine::Vec2 velocity;  // of the fighter, as seen
  float size = 1.0f;      // its scale (a boss is drawn larger)
  float watched = 0.0f;   // seconds it has been seen since it came or jumped
};

struct SeenProjectile {
  std::uintptr_t key = 0;  // tells it apart while it flies
  engine::Vec2 at;
  engine::Vec2 velocity;
  engine::Vec2 acceleration;  // along its curve, as seen
  float watched = 0.0f;
  bool fireball = false;
  bool big = false;  // drawn larger: a boss's
  // Where it will be after `t` more seconds, if it keeps to the curve it is seen on.
  engine::Vec2 At(float t) const { return at + velocity * t + acceleration * (0.5f * t * t); }
};

class Sight {
 public:
  Sight();
  // Looks at the field; `dt` is the game time since the last look (0: the game stands still).
  void Look(float dt);
  void Forget();
  const std::vector<SeenEnemy>& enemies() const { return enemies_; }
  const std::vector<SeenProjectile>& incoming() const { return incoming_; }
  // The visible enemy of that id, or none.
  const SeenEnemy* Find(int id) const;

  // Where the parts of a fighter are: its head's middle, its torso's middle.
  bool HeadOf(const CharacterBase& c, engine::Vec2& out);
  bool BodyOf(const CharacterBase& c, engine::Vec2& out);
  // Inside the picture.
  static bool OnScreen(engine::Vec2 p);
  // Whether an arrow launched so flies to the end of `time` without striking the ground or a
  // raised piece of it (another enemy's platform) on the way.
  static bool WayClear(engine::Vec2 from, float angle, float speed, float time, float step);

 private:
  // Where a watched thing was last seen and how fast it seemed to move.
  struct Track {
    std::uintptr_t key = 0;
    long look = 0;              // the look it was last seen in
    engine::Vec2 at, before;    // now and a frame ago
    engine::Vec2 velocity;      // smoothed: a walk's pace
    engine::Vec2 acceleration;  // from the last three places: a curve's bend
    engine::Vec2 flight;        // the speed at the last place, from the last three places
    float watched = 0.0f;
    int frames = 0;
  };
  // Follows the thing of that key to `p`: a move longer than `jump` starts the watch anew.
  const Track& Follow(std::uintptr_t key, engine::Vec2 p, float dt, float jump);

  // A fighter's head and torso, found once.
  struct Parts {
    int id = 0;
    engine::Ref<BodyComponent> head, torso;
  };
  const Parts& PartsOf(const CharacterBase& c);

  std::vector<SeenEnemy> enemies_;
  std::vector<SeenProjectile> incoming_;
  std::vector<Track> tracks_;
  std::vector<Parts> parts_;
  std::vector<BodyComponent*> found_;
  long look_ = 0;
};

}  // namespace bot
