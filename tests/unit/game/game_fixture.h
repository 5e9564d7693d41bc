#pragma once
// A fresh engine and an empty in-memory PrefStore per test: a fresh install in a fresh process.
#include <string>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "support/engine_fixture.h"

namespace game_test {

class GameTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PrefStore::UseInMemory();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PrefStore::Close();
    }

    template <class T> static T* Make(const std::string& name = "Object") {
        return engine::GameObject::Create(name)->AddComponent<T>();
    }
    // An object built switched off, so fields can be set before its components wake.
    static engine::GameObject* Inactive(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::Engine::Get().CreateObject(name, parent, engine::SceneMembership::Scene, false);
    }
    static engine::GameObject* TemplateObject(const std::string& name) {
        return engine::Engine::Get().CreateObject(name, nullptr, engine::SceneMembership::Template);
    }
};

}  // namespace game_test
