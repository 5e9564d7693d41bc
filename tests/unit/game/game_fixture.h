#pragma once
// A fresh engine and an empty in-memory PrefStore per test: a fresh install in a fresh process.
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
};

}  // namespace game_test
