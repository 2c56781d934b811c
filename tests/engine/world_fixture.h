#pragma once
// A clean world and a private data folder for each test.
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "support/fresh_state.h"

class WorldTest : public FreshStateTest {
 protected:
  std::vector<std::string> j;  // callbacks journal; outlives the objects
};

// Records the callbacks it receives into a shared journal, tagged with its name.
class Probe : public engine::Component {
 public:
  Probe(std::vector<std::string>* journal, std::string tag) : journal_(journal), tag_(tag) {}
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override {
    ++updates;
    if (logUpdates) Note("update");
  }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
  int updates = 0;
  bool logUpdates = false;

 private:
  void Note(const char* what) { journal_->push_back(tag_ + ":" + what); }
  std::vector<std::string>* journal_;
  std::string tag_;
};
