// The HTTPS client, loaded on the first request (tests/engine/platform/startup_test.cpp: a
// start that fetches nothing never loads it). Requests against a real server are in tests/ads
// (the remote switch on loopback).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/https.h"

using engine::Https;

TEST(Https, UrlEscapeKeepsOnlyUnreservedCharacters) {
  struct Case {
    std::string text, escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a&b=c/../x?#y z", "a%26b%3Dc%2F..%2Fx%3F%23y%20z"},
      {"100%+", "100%25%2B"},
      {"\xe7\x8e\xa9", "%E7%8E%A9"},  // UTF-8 bytes one by one
      {std::string("\0\n", 2), "%00%0A"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::UrlEscape(c.text), c.escaped) << c.text;
}

TEST(Https, WithoutTheClientLibraryEveryRequestFailsAndTheLogSaysSoOnce) {
  Https::library("libarrowduel-no-such-client.so.4");
  engine::Log::Capture log;
  std::string error;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Https::Get({"https://127.0.0.1:1/x", 1.0f, "", 100}, error));
    EXPECT_EQ(error, "no HTTPS client library");
  }
  size_t lines = 0;
  for (const engine::LogEntry& e : log.entries())
    lines += e.text.find("libarrowduel-no-such-client.so.4") != std::string::npos;
  EXPECT_EQ(lines, 1u);
  EXPECT_FALSE(Https::loaded());
  // Only https:// is fetched, and such a refusal loads nothing.
  EXPECT_FALSE(Https::Get({"http://127.0.0.1:1/x", 1.0f, "", 100}, error));
  EXPECT_NE(error.find("https://"), std::string::npos) << error;
  Https::library(Https::kDefaultLibrary);
}
