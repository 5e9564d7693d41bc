#pragma once
// What the carry stack asks of whoever it belongs to: switch the carrying pose, return to idle.
// The farmer, workers and customers forward these to their AnimatorController.
class IAnimator {
public:
    virtual ~IAnimator() = default;
    virtual void PlayIdleTrigger() = 0;
    virtual void PlayBoxRun(bool value) = 0;
};
