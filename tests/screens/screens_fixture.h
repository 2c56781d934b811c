#pragma once
// A clean world for the popup manager and the sound players, with a listener that counts the
// bus's popup announcements and a stand-in for the battle's freeze while a popup is up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/platform/services.h"
#include "flow/the_event_manager.h"
#include "screens/the_ui_manager.h"
#include "support/fresh_state.h"

// Counts OnShowPopup and OnHidePopup while enabled.
class PopupAnnouncements : public engine::Component {
 public:
  int shown = 0, hidden = 0;
  void HandleShow() { ++shown; }
  void HandleHide() { ++hidden; }
  void OnEnable() override {
    TheEventManager::OnShowPopup += GameEvent(this, &PopupAnnouncements::HandleShow);
    TheEventManager::OnHidePopup += GameEvent(this, &PopupAnnouncements::HandleHide);
  }
  void OnDisable() override {
    TheEventManager::OnShowPopup -= GameEvent(this, &PopupAnnouncements::HandleShow);
    TheEventManager::OnHidePopup -= GameEvent(this, &PopupAnnouncements::HandleHide);
  }
};

// What the battle does with the announcements: time stops while any popup is up.
class FreezeWhilePopups : public engine::Component {
 public:
  void HandleShow() { engine::Time::timeScale(0.0f); }
  void HandleHide() {
    auto* ui = TheUiManager::Instance();
    if (!ui || !ui->isShowing()) engine::Time::timeScale(1.0f);
  }
  void OnEnable() override {
    TheEventManager::OnShowPopup += GameEvent(this, &FreezeWhilePopups::HandleShow);
    TheEventManager::OnHidePopup += GameEvent(this, &FreezeWhilePopups::HandleHide);
  }
  void OnDisable() override {
    TheEventManager::OnShowPopup -= GameEvent(this, &FreezeWhilePopups::HandleShow);
    TheEventManager::OnHidePopup -= GameEvent(this, &FreezeWhilePopups::HandleHide);
  }
};

class ScreensTest : public FreshStateTest {
 protected:
  using POP_UP = TheUiManager::POP_UP;
  using SCENE = TheUiManager::SCENE;

  void SetUp() override {
    FreshStateTest::SetUp();
    engine::GameObject* listener = world().CreateObject("Announcements");
    world().DontDestroyOnLoad(listener);
    announcements = listener->AddComponent<PopupAnnouncements>();
    engine::Application::opener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    engine::Application::opener(nullptr);
    FreshStateTest::TearDown();
  }

  // A manager whose popups are bare objects under one layer, each switched off, in the order
  // of their values.
  TheUiManager* BareManager() {
    engine::GameObject* root = world().CreateObject("PopupLayer");
    root->SetActive(false);
    auto* ui = root->AddComponent<TheUiManager>();
    for (POP_UP p : engine::AllMembers<POP_UP>()) {
      engine::GameObject* obj =
          world().CreateObject(std::string(engine::MemberName(p)), &root->transform());
      obj->SetActive(false);
      ui->LIST_POP_UP.push_back({p, obj});
    }
    root->SetActive(true);
    return ui;
  }
  engine::GameObject* PopupObject(TheUiManager* ui, POP_UP p) {
    return ui->LIST_POP_UP[static_cast<size_t>(p)].objPopup.get();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  PopupAnnouncements* announcements = nullptr;
  std::vector<std::string> opened;  // links handed to the platform
};
