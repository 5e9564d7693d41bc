/*
 * Each frame works the hands, then on every sixth frame, the first included, takes a look that
 * turns the view into an intent, then acts once on that intent. Between looks the same intent is
 * acted on again, with the farmer's position read anew. Pilot state, walking time and tap time
 * carry over from look to look while the intent's key stays the same.
 */
#include "app/autoplay/bot.h"

#include "game/core/economy_manager.h"
#include "game/player/joystick_controls.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace autoplay {

namespace {

constexpr float kWalkArrive = 0.15f;
constexpr float kStandArrive = 0.05f;
constexpr double kRetapSeconds = 0.5;  // a panel still open this long after a tap is tapped again

}  // namespace

Bot::Bot(uint64_t seed) : seed_(seed), planner_(seed, Planner::kAdOfferPercent), pilot_(seed) {
    cashToken_ = EconomyManager::CashMoved.Subscribe([this](CashFlow flow, int64_t amount) { record_.NoteCashMove(flow, amount); });
}

Bot::~Bot() { EconomyManager::CashMoved.Unsubscribe(cashToken_); }

void Bot::BeforeFrame() {
    hands_.BeforeFrame();
    if (frame_++ % kLookEveryFrames == 0) Look();
    Act(engine::Time::timeAsDouble());
}

void Bot::Finish() {
    Look();
    record_.Finish(engine::Time::timeAsDouble());
}

void Bot::Look() {
    view_ = eyes_.Look();
    if (view_.playing && farm_ < 0) farm_ = view_.farm;
    if (view_.playing && view_.farm != playing_) {
        // A new farm (through its gate): nothing planned on the last one holds here.
        if (playing_ >= 0) {
            // With seed 7, farm 2 gets a planner seeded 9; the first farm seen keeps the plain
            // seed.
            planner_ = Planner{seed_ + static_cast<uint64_t>(view_.farm), Planner::kAdOfferPercent};
            pilot_.Forget();
        }
        playing_ = view_.farm;
    }
    // The record gets the intent acted on up to this view, so this comes before the new decision
    // replaces it.
    record_.Observe(view_, intent_, engine::Engine::Get().ObjectCount());
    Intent next = planner_.Decide(view_);
    if (next.key != intent_.key) {
        pilot_.Forget();
        walking_ = 0;
        tappedAt_ = -1;
    }
    intent_ = std::move(next);
}

void Bot::Steer(engine::Vector3 target, float arrive, double now) {
    engine::Vector3 position;
    if (!Perception::FarmerPosition(position)) {
        hands_.LetGo();
        return;
    }
    engine::Vector2 direction = pilot_.Steer(position, target, arrive, now);
    if (direction.sqrMagnitude() == 0) {
        hands_.LetGo();
        return;
    }
    hands_.Hold(JoyStickControls::AxesToward(direction, view_.cameraYaw));
    // Every Act moves lastAct_ on, so a long wait does not count as walking.
    if (lastAct_ >= 0) walking_ += now - lastAct_;
    if (pilot_.OutOfReach() || walking_ > kWalkGiveUpSeconds) {
        // The intent stays until the next look; zeroing the clock keeps the timer from giving up
        // the same key again every frame until then.
        planner_.GiveUp(intent_.key, now);
        pilot_.Forget();
        walking_ = 0;
    }
}

void Bot::Act(double now) {
    switch (intent_.kind) {
        case Intent::Kind::Wait:
            hands_.LetGo();
            pilot_.Hold(now);
            break;
        case Intent::Kind::Tap:
            hands_.LetGo();
            // A new key's first tap needs only free hands; one made at 10.0 s is repeated from
            // 10.5 s.
            if (!hands_.Tapping() && (tappedAt_ < 0 || now - tappedAt_ >= kRetapSeconds)) {
                hands_.Tap(intent_.screen);
                tappedAt_ = now;
            }
            break;
        case Intent::Kind::Walk:
            Steer(intent_.target, kWalkArrive, now);
            break;
        case Intent::Kind::Stand: {
            engine::Vector3 position;
            if (Perception::FarmerPosition(position) && intent_.spot.Contains(position, Intent::kInside)) {
                hands_.LetGo();
                pilot_.Hold(now);
            } else {
                Steer(intent_.target, kStandArrive, now);
            }
            break;
        }
    }
    lastAct_ = now;
}

}  // namespace autoplay
