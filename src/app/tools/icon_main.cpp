// arrowduel-icon SIZE FILE: draws the game's icon, SIZE pixels square, into a PNG file (the
// installed icon of the desktop's menus).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "content/art/icon.h"
#include "engine/render/screenshot.h"

int main(int argc, char** argv) {
  int size = 0;
  std::string_view text = argc == 3 ? argv[1] : "";
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 16 ||
      size > 1024) {
    std::fputs("usage: arrowduel-icon SIZE FILE (SIZE from 16 to 1024 pixels)\n", stderr);
    return 2;
  }
  content::art::Piece icon;
  content::art::DrawAppIcon([&icon](content::art::Piece&& p) { icon = std::move(p); }, size);
  std::string why;
  if (icon.bitmap.width() != size || icon.bitmap.height() != size ||
      !engine::SaveBitmap(icon.bitmap, argv[2], &why)) {
    std::fprintf(stderr, "arrowduel-icon: cannot write %s: %s\n", argv[2],
                 why.empty() ? "the icon came out at another size" : why.c_str());
    return 1;
  }
  return 0;
}
