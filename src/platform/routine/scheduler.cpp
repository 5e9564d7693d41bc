/*
 * Drives coroutines as tasks in a slot vector, resuming the top frame of a task until it suspends.
 * An awaiter files a ticket, the slot index plus its generation, in the queue for a frame, a
 * physics step, game time or real time; the resume passes take tickets out and run those that
 * still match. A nested routine pushes its frame on the same task and, when done, hands control
 * back to its parent. Releasing a task raises its slot's generation, so old tickets and handles
 * stop matching without a search through the queues.
 */
#include "platform/routine/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

RoutineScheduler& Routines() {
    static RoutineScheduler scheduler;
    return scheduler;
}

// ---- coroutine plumbing ----

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        other.handle_ = {};
    }
    return *this;
}

// Ends the whole task, not just the frame that threw: the finished mark makes FinalAwaiter skip
// the continuation, so awaiting parents never see the exception and Release destroys their frames.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine stopped by an exception: ", e.what());
    } catch (...) {
        Log::Error("routine stopped by an unknown exception");
    }
    Routines().Finish(task);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    // Both values are copied out first because the promise lies inside the frame destroyed below.
    uint32_t task = finished.promise().task;
    std::coroutine_handle<> continuation = finished.promise().continuation;
    // Popped before it is destroyed, or Release would destroy the same frame again.
    Routines().PopFrame(task);
    finished.destroy();
    // A failed or stopped task does not go back to the routine that awaited this one.
    if (continuation && !Routines().IsFinishing(task)) return continuation;
    Routines().Finish(task);
    // Hands control back to the resume call in Run, which then releases the finished task.
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    uint32_t task = parent.promise().task;
    // The child shares its parent's task, so a wait inside it parks the whole stack; returning the
    // child resumes it directly.
    child.promise().task = task;
    child.promise().continuation = parent;
    Routines().PushFrame(task, child);
    return child;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const { Routines().WaitGameTime(h.promise().task, seconds); }
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Routines().WaitRealTime(h.promise().task, seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const { Routines().WaitFrame(h.promise().task); }
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const { Routines().WaitPhysicsStep(h.promise().task); }

// ---- tasks ----

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(tasks_.size());
        tasks_.emplace_back();
    }
    Task& task = tasks_[index];
    task.live = true;
    task.finished = false;
    task.owner = owner;
    task.frames.assign(1, handle);
    handle.promise().task = index;
    ++running_;
    if (owner) owner->routines_.push_back(index);
    // Built before Run, which may grow tasks_ and leave the reference dangling, or release the
    // slot and raise its generation. A routine that ends at once thus yields a handle that is
    // already not running.
    RoutineHandle result{index, task.generation};
    Run(index);
    return result;
}

void RoutineScheduler::Run(uint32_t index) {
    Task& task = tasks_[index];
    task.executing = true;
    std::coroutine_handle<> top = task.frames.back();
    top.resume();
    // The routine may have started others, so the task vector may have moved.
    Task& after = tasks_[index];
    after.executing = false;
    if (after.finished) Release(index);
}

void RoutineScheduler::Release(uint32_t index) {
    Task& task = tasks_[index];
    if (task.owner) {
        auto& list = task.owner->routines_;
        // Swaps with the last entry to remove in place, so the owner's list keeps no order.
        auto found = std::find(list.begin(), list.end(), index);
        if (found != list.end()) {
            *found = list.back();
            list.pop_back();
        }
    }
    task.owner = nullptr;
    task.live = false;
    task.finished = false;
    // Zero is skipped on wraparound: 4294967295 is followed by 1.
    if (++task.generation == 0) task.generation = 1;
    // Destroying a frame runs the destructors of its locals, which may start routines and reuse
    // this slot or move tasks_. The frames are therefore taken out and the bookkeeping finished
    // first.
    std::vector<std::coroutine_handle<>> frames = std::move(task.frames);
    task.frames.clear();
    free_.push_back(index);
    --running_;
    // Frames left are suspended (never the running one), so destroying them is safe; top first so
    // a nested frame goes before the frame that awaits it.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!IsRunning(handle)) return;
    Task& task = tasks_[handle.index];
    if (task.executing) {
        // A routine stopping itself (or its caller's chain): end it once it suspends.
        task.finished = true;
        return;
    }
    Release(handle.index);
}

void RoutineScheduler::StopAll(Component* owner) {
    // Works on a copy because Release removes entries from the owner's list. The owner must not be
    // null.
    std::vector<uint32_t> list = owner->routines_;
    for (uint32_t index : list) Stop({index, tasks_[index].generation});
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return handle.index < tasks_.size() && tasks_[handle.index].live && !tasks_[handle.index].finished &&
           tasks_[handle.index].generation == handle.generation;
}

void RoutineScheduler::PushFrame(uint32_t task, std::coroutine_handle<> frame) { tasks_[task].frames.push_back(frame); }
void RoutineScheduler::PopFrame(uint32_t task) { tasks_[task].frames.pop_back(); }
void RoutineScheduler::Finish(uint32_t task) { tasks_[task].finished = true; }

// ---- waits ----

void RoutineScheduler::WaitFrame(uint32_t task) {
    // A finished task is not queued, since Run releases it as soon as this suspension returns.
    if (!tasks_[task].finished) frameWaitersNext_.push_back({TicketOf(task), Time::frameCount()});
}

void RoutineScheduler::WaitPhysicsStep(uint32_t task) {
    if (!tasks_[task].finished) physicsWaitersNext_.push_back(TicketOf(task));
}

void RoutineScheduler::WaitGameTime(uint32_t task, double seconds) {
    if (tasks_[task].finished) return;
    double wake = Time::timeAsDouble() + seconds;
    if (inFramePass_)
        gameSleptDuringPass_.emplace_back(wake, TicketOf(task));
    else
        gameTimed_.Insert(wake, TicketOf(task));
}

void RoutineScheduler::WaitRealTime(uint32_t task, double seconds) {
    if (tasks_[task].finished) return;
    double wake = Time::unscaledTimeAsDouble() + seconds;
    if (inFramePass_)
        realSleptDuringPass_.emplace_back(wake, TicketOf(task));
    else
        realTimed_.Insert(wake, TicketOf(task));
}

// ---- passes ----

void RoutineScheduler::ResumeAfterPhysicsStep() {
    // A routine that waits again during the loop lands in the other list, so it runs at the next
    // step and the list being walked does not grow.
    physicsWaiters_.swap(physicsWaitersNext_);
    for (Ticket t : physicsWaiters_)
        if (Valid(t)) Run(t.index);
    physicsWaiters_.clear();
}

void RoutineScheduler::ResumeDue(Wheel& wheel, std::vector<std::pair<double, Ticket>>& sleptDuringPass, double now) {
    std::vector<Wheel::Entry> due;
    due.swap(due_);  // one buffer serves every frame
    wheel.TakeDue(now, due);
    // Validity is checked just before each run because an earlier routine in the batch may have
    // stopped a later one.
    for (const Wheel::Entry& e : due)
        if (Valid(e.payload)) Run(e.payload.index);
    due.swap(due_);
    for (const auto& [wake, ticket] : sleptDuringPass) wheel.Insert(wake, ticket);
    sleptDuringPass.clear();
}

void RoutineScheduler::ResumeFramePass() {
    inFramePass_ = true;
    // A routine waits for the frame after the one it went to sleep in.
    frameWaiters_.swap(frameWaitersNext_);
    int64_t frame = Time::frameCount();
    for (const FrameWait& wait : frameWaiters_) {
        // A wait filed in frame 7 is put back by a pass still in frame 7 and runs in the pass of
        // frame 8.
        if (wait.frame >= frame)
            frameWaitersNext_.push_back(wait);
        else if (Valid(wait.ticket))
            Run(wait.ticket.index);
    }
    frameWaiters_.clear();
    ResumeDue(gameTimed_, gameSleptDuringPass_, Time::timeAsDouble());
    ResumeDue(realTimed_, realSleptDuringPass_, Time::unscaledTimeAsDouble());
    inFramePass_ = false;
}

void RoutineScheduler::Reset() {
    // An executing task is passed over, as its frame cannot be destroyed while it runs. Slots keep
    // their raised generations, so handles from before the reset do not match later tasks.
    for (uint32_t i = 1; i < tasks_.size(); ++i)
        if (tasks_[i].live && !tasks_[i].executing) Release(i);
    frameWaiters_.clear();
    frameWaitersNext_.clear();
    physicsWaiters_.clear();
    physicsWaitersNext_.clear();
    gameTimed_.Clear();
    realTimed_.Clear();
    gameSleptDuringPass_.clear();
    realSleptDuringPass_.clear();
}

}  // namespace engine
