// What a headless start loads, as the dynamic loader lists it (LD_DEBUG=libs).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/program.h"

// Starts to the menu and into a battle load neither libcurl, which only an HTTPS request
// needs (it is loaded then), nor libudev, with which SDL's dummy video driver would open the
// terminal and the machine's input devices in a run that takes its input from a script.
TEST(Startup, AHeadlessStartLoadsNoHttpsClientNorInputDevices) {
  auto dir = testsupport::FreshTempDir("startup-libs");
  for (const char* args : {"--headless --frames 30", "--headless --frames 30 --scene Gameplay"}) {
    testsupport::Outcome run =
        testsupport::RunCommand("LD_DEBUG=libs '" + std::string(ARROWDUEL_BINARY) + "' " + args +
                                    " --data-dir '" + dir.string() + "'",
                                dir / "loader.txt");
    EXPECT_EQ(run.code, 0) << args;
    EXPECT_NE(run.err.find("libSDL2"), std::string::npos) << args;  // the listing is there
    EXPECT_EQ(run.err.find("libcurl"), std::string::npos) << args;
    EXPECT_EQ(run.err.find("libudev"), std::string::npos) << args;
  }
  std::filesystem::remove_all(dir);
}
