#include "content/registry.h"

#include "battle/bus_trace.h"
#include "content/art/art.h"
#include "content/backgrounds/backgrounds.h"
#include "content/effects.h"
#include "content/fighters/fighters.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/levels/levels.h"
#include "content/menu/menu_scene.h"
#include "content/popups/popups.h"
#include "content/popups/shop_popup.h"
#include "content/projectiles/projectile_templates.h"
#include "content/sandbox.h"
#include "content/sounds.h"

namespace content {

bool RegisterAll(std::string* refused) {
  art::RegisterArt();
  RegisterEffects();
  RegisterBackgrounds();
  RegisterProjectiles();
  fighters::RegisterFighters();
  bool levelsRead = RegisterLevels(refused);
  RegisterSandbox();
  RegisterGameplay();
  RegisterSounds();
  popups::RegisterPopups();
  popups::RegisterShopRows();
  menu::RegisterMenu();
  // The trace's bus lines name the combatants and projectiles of the posts.
  battle::TraceBusInDetail();
  // Each subsystem's scenes and templates are registered here as they arrive.
  return levelsRead;
}

}  // namespace content
