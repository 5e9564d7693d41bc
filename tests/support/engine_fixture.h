#pragma once
// A fresh engine per test: every object, routine and clock from the last test is gone.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::Random::InitState(1);
    }
    void TearDown() override { engine::Engine::Get().Reset(); }

    static void Frames(int n) { engine::Engine::Get().StepFrames(n); }
    static void Frame() { engine::Engine::Get().Step(engine::Engine::kHeadlessFrame); }
    static void Seconds(float s) { engine::Engine::Get().StepSeconds(s); }
};

}  // namespace testing_support
