#pragma once
// A clean world with default physics settings, and helpers to build bodies and record contacts.
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "world_fixture.h"

// Writes each contact callback as "<tag>:<kind>:<other object>" into a shared journal.
class ContactLog : public engine::Component {
 public:
  ContactLog(std::vector<std::string>* journal, std::string tag)
      : journal_(journal), tag_(std::move(tag)) {}
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Note("enter", c.gameObject->name());
    collisions.push_back(c);
  }
  void OnCollisionExit2D(const engine::Collision2D& c) override {
    Note("exit", c.gameObject->name());
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    Note("trigger-enter", other.gameObject().name());
  }
  void OnTriggerExit2D(engine::Collider2D& other) override {
    Note("trigger-exit", other.gameObject().name());
  }
  std::vector<engine::Collision2D> collisions;

 private:
  void Note(const char* kind, const std::string& other) {
    journal_->push_back(tag_ + ":" + kind + ":" + other);
  }
  std::vector<std::string>* journal_;
  std::string tag_;
};

class PhysicsTest : public WorldTest {
 protected:
  // An object at pos with a box collider; with a body of the given type unless it is static
  // by having no body at all (withBody false).
  engine::GameObject* Box(const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                          bool withBody = true, engine::BodyType type = engine::BodyType::Dynamic,
                          bool trigger = false, engine::Transform* parent = nullptr) {
    engine::GameObject* o = world().CreateObject(name, parent);
    o->transform().position(pos);
    if (withBody) o->AddComponent<engine::Rigidbody2D>()->bodyType(type);
    auto* box = o->AddComponent<engine::BoxCollider2D>();
    box->size(size);
    box->isTrigger(trigger);
    return o;
  }
  ContactLog* Log(engine::GameObject* o, const std::string& tag) {
    return o->AddComponent<ContactLog>(&j, tag);
  }
  static engine::Rigidbody2D* Body(engine::GameObject* o) {
    return o->GetComponent<engine::Rigidbody2D>();
  }
  size_t Count(const std::string& line) const {
    size_t n = 0;
    for (auto& s : j) n += s == line;
    return n;
  }
};
