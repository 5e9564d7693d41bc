#pragma once
// Runs the timed routines: one task per started routine, holding its stack of nested frames.
// Waiting tasks sit in queues by what they wait for (a frame, a physics step, a game or real time),
// so resuming costs O(ready tasks) and sleeping ones cost nothing.
#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/routine/routine.h"
#include "platform/routine/timing_wheel.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t RunningCount() const { return running_; }

    // Resumes the tasks waiting for the physics step that just ran.
    void ResumeAfterPhysicsStep();
    // Resumes the tasks waiting for a frame and those whose game or real time has come.
    void ResumeFramePass();
    // Stops every task (tests and shut-down).
    void Reset();

    // Called by the awaiters of the running routine.
    void WaitFrame(uint32_t task);
    void WaitPhysicsStep(uint32_t task);
    void WaitGameTime(uint32_t task, double seconds);
    void WaitRealTime(uint32_t task, double seconds);
    void PushFrame(uint32_t task, std::coroutine_handle<> frame);
    void PopFrame(uint32_t task);
    void Finish(uint32_t task);
    bool IsFinishing(uint32_t task) const { return tasks_[task].finished; }

private:
    struct Task {
        uint32_t generation = 1;
        bool live = false;
        bool executing = false;
        bool finished = false;
        Component* owner = nullptr;
        std::vector<std::coroutine_handle<>> frames;  // bottom first; the top one runs
    };
    struct Ticket {
        uint32_t index;
        uint32_t generation;
    };
    using Wheel = TimingWheel<Ticket>;
    struct FrameWait {
        Ticket ticket;
        int64_t frame;  // the frame it went to sleep in
    };

    Ticket TicketOf(uint32_t task) const { return {task, tasks_[task].generation}; }
    bool Valid(Ticket t) const { return t.index < tasks_.size() && tasks_[t.index].live && tasks_[t.index].generation == t.generation; }
    void Run(uint32_t task);
    void Release(uint32_t task);
    void ResumeDue(Wheel& wheel, std::vector<std::pair<double, Ticket>>& sleptDuringPass, double now);

    std::vector<Task> tasks_{1};  // slot 0 unused so a zero handle never matches
    std::vector<uint32_t> free_;
    size_t running_ = 0;
    bool inFramePass_ = false;
    std::vector<FrameWait> frameWaiters_, frameWaitersNext_;
    std::vector<Ticket> physicsWaiters_, physicsWaitersNext_;
    Wheel gameTimed_, realTimed_;
    // Routines that go to sleep while a pass runs join the wheel after it, so none wakes twice in a pass.
    std::vector<std::pair<double, Ticket>> gameSleptDuringPass_, realSleptDuringPass_;
    std::vector<Wheel::Entry> due_;
};

// The one scheduler of the process.
RoutineScheduler& Routines();

}  // namespace engine
