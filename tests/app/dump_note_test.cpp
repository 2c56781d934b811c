// The notice as a tool watching the run sees it: the trace says what it shows, and the dump
// shows its words and which of its buttons take presses.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/trace.h"
#include "engine/ui/dump.h"
#include "screens/popups/note.h"
#include "screens/popups_fixture.h"
#include "support/program.h"

using POP_UP = TheUiManager::POP_UP;

TEST_F(PopupsTest, TheNoticesTraceLineSaysWhatItShowsAndTheDumpShowsItsWords) {
  std::filesystem::path trace = dir_ / "trace.jsonl";
  ASSERT_TRUE(engine::Trace::Open(trace));
  Ui().ShowPopup(POP_UP::note);
  Note::SetNote("not_enough_coin");
  Frames(30);
  nlohmann::ordered_json dump = engine::ui::DumpInterface();
  ASSERT_TRUE(engine::Trace::Close());

  std::vector<nlohmann::json> popups;
  for (const nlohmann::json& j : testsupport::ReadTrace(trace))
    if (j.value("event", "") == "popup") popups.push_back(j);
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(popups[0]["name"], "note");
  EXPECT_FALSE(popups[0].contains("content"));
  EXPECT_EQ(popups[1]["name"], "note");
  EXPECT_EQ(popups[1]["content"], "not_enough_coin");

  std::string words;
  bool okTakesPresses = false;
  for (const auto& e : dump["elements"]) {
    if (e["path"] == "PopupCanvas/Note/Panel/Content") words = e["text"];
    if (e["path"] == "PopupCanvas/Note/Panel/NoteOkButton") okTakesPresses = e["interactable"];
  }
  EXPECT_EQ(words, "金币不足");
  EXPECT_TRUE(okTakesPresses) << dump.dump(1);
}
