// The README is the first thing a player reads: every picture and file it links is in the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {
const std::filesystem::path kSource = ARROWDUEL_SOURCE_DIR;

// The relative targets of the Markdown links and images of a text: `[..](target)`,
// without web addresses, mail addresses and anchors within the page.
std::vector<std::string> LocalLinks(const std::string& text) {
  std::vector<std::string> links;
  static const std::regex link(R"(\]\(([^)\s]+)(?:\s+"[^"]*")?\))");
  for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
    std::string target = (*it)[1];
    if (target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0 ||
        target[0] == '#')
      continue;
    if (auto hash = target.find('#'); hash != std::string::npos) target.resize(hash);
    links.push_back(target);
  }
  return links;
}
}  // namespace

TEST(ReadmeTest, LinksOnlyWhatIsInTheTree) {
  std::ifstream in(kSource / "README.md");
  ASSERT_TRUE(in) << "no README.md in " << kSource;
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> links = LocalLinks(text.str());
  EXPECT_FALSE(links.empty()) << "the README shows the game: it links its screenshots";
  for (const std::string& target : links)
    EXPECT_TRUE(std::filesystem::is_regular_file(kSource / target)) << "README links " << target;
}

TEST(ReadmeTest, FindsTheLinksOfAText) {
  std::vector<std::string> links = LocalLinks(
      "![a](docs/a.png) [b](https://x.org/b.png) [c](#controls) [d](mailto:a@b.c) "
      "[e](scripts/play \"title\") [f](docs/f.md#part)");
  EXPECT_EQ(links, (std::vector<std::string>{"docs/a.png", "scripts/play", "docs/f.md"}));
}
