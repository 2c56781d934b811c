// The floating damage number as the battle shows it, over the colours it meets: the enemies'
// outfits in light and shade, the sky, clouds, grass and soil, and its own colours. Whatever is
// behind it, a good part of the number stands out from it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "battle/text_score.h"
#include "content/gameplay/gameplay_scene.h"
#include "content/registry.h"
#include "engine/core/world.h"
#include "engine/platform_fixture.h"
#include "engine/render/text.h"

using namespace engine;

namespace {

double Luminance(uint32_t rgb) {
  auto channel = [](uint32_t v) {
    double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel((rgb >> 16) & 0xff) + 0.7152 * channel((rgb >> 8) & 0xff) +
         0.0722 * channel(rgb & 0xff);
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double ContrastRatio(uint32_t a, uint32_t b) {
  double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class FloatingTextTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    content::RegisterAll();
  }
};

TEST_F(FloatingTextTest, ADamageNumberStandsOutFromAnyOutfitAndBackground) {
  struct Backdrop {
    const char* what;
    uint32_t rgb;
  };
  const Backdrop backdrops[] = {
      {"red archer's cloth", 0xc93a2e},
      {"red archer's cloth in shade", 0x8f2a22},
      {"soldier's cloth", 0xc2362e},
      {"soldier's mantle in shade", 0x7a2520},
      {"blue archer's cloth", 0x4b63c0},
      {"mage's robe", 0x7043b0},
      {"brown archer's cloth", 0x9a6a38},
      {"player's tunic", 0x3fa54c},
      {"sky", 0x8cc4ea},
      {"cloud", 0xffffff},
      {"snow", 0xe8f0f6},
      {"grass", 0x5aa83c},
      {"soil", 0x6a4a30},
      {"night", 0x141c30},
      {"the number's own red", 0xff4a3a},
      {"the number's own edge", 0x2a1a22},
  };
  for (const Backdrop& b : backdrops) {
    SCOPED_TRACE(b.what);
    world().Clear();
    MakeCamera(Color::Rgb(b.rgb));
    GameObject* number = Instantiate(*LoadTemplate(content::gameplay::kTextScore));
    ASSERT_NE(number, nullptr);
    number->GetComponent<TextScore>()->ShowText("-20");
    number->SetActive(true);
    Bitmap frame = Capture();
    // What the number covers, and how much of it stands out (a contrast of 3:1 or more).
    int covered = 0, standing = 0;
    for (int y = 0; y < frame.height(); ++y)
      for (int x = 0; x < frame.width(); ++x) {
        uint32_t p = Rgb(frame, x, y);
        if (p == b.rgb) continue;
        ++covered;
        if (ContrastRatio(p, b.rgb) >= 3.0) ++standing;
      }
    ASSERT_GT(covered, 300) << "the number is drawn";
    EXPECT_GE(standing, covered / 4) << standing << " of " << covered << " pixels stand out";
  }
}

}  // namespace
