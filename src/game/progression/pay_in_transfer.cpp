/*
 * Moves cash into a price with two tweens of equal length, one for the balance and one for the
 * price. The cash tween charges the economy step by step, and the price tween's end settles
 * whatever is still owed before reporting the payment as ended. A static pointer shared by all
 * transfers keeps a second one from starting while the first one's price tween is active.
 */
#include "game/progression/pay_in_transfer.h"

#include "game/core/economy_manager.h"

using engine::Tween;

const PayInTransfer* PayInTransfer::moving_ = nullptr;

PayInTransfer::~PayInTransfer() {
    if (moving_ == this) moving_ = nullptr;
}

// A finished tween still differs from an empty handle, so this stays true until Kill clears both.
bool PayInTransfer::Running() const { return cash_ != Tween{} || price_ != Tween{}; }

void PayInTransfer::Kill() {
    for (Tween* tween : {&cash_, &price_}) {
        if (*tween == Tween{}) continue;
        tween->Kill();
        *tween = {};
    }
}

void PayInTransfer::Charge(int32_t movedSoFar) {
    // Steps that have moved 10 and then 30 in total charge 10 and then 20.
    const int32_t due = movedSoFar - taken_;
    if (due == 0) return;
    taken_ = movedSoFar;
    if (EconomyManager* economy = EconomyManager::instance.get()) economy->Spend(due, flow_);
}

void PayInTransfer::Start(engine::Component& owner, int32_t cash, int32_t price, float seconds, CashFlow flow,
                          Reactions reactions) {
    // Each transfer charges from the balance it saw at its start: two at once would spend it twice.
    // The price's tween ends last, with the final charge.
    if (moving_ != nullptr && moving_ != this && moving_->price_.IsActive()) return;
    moving_ = this;
    // Cash 100 against price 30 leaves 70 and 0, charging 30; cash 20 against price 50 leaves 0
    // and 30, charging 20.
    const int32_t remainingCash = cash < price ? 0 : cash - price;
    const int32_t remainingPrice = cash < price ? price - cash : 0;
    const int32_t charge = cash - remainingCash;
    taken_ = 0;
    flow_ = flow;
    reactions_ = std::move(reactions);
    // The tweens die with the owner, and this transfer is the owner's: `alive` guards the rest.
    engine::Ref<engine::Component> alive = &owner;
    cash_ = Tween::Int(cash, remainingCash, seconds,
                       [this, alive, cash](int value) {
                           if (!alive) return;
                           if (reactions_.payerInside())
                               Charge(cash - value);
                           else
                               reactions_.payerLeft();
                       })
                .SetEase(engine::Ease::Linear)
                .SetTarget(&owner)
                .OnStart([this, alive] {
                    if (alive) reactions_.started();
                })
                .OnComplete([this, alive] {
                    if (alive) reactions_.cashDone();
                });
    price_ = Tween::Int(price, remainingPrice, seconds,
                        [this, alive](int value) {
                            if (alive) reactions_.priceFell(value);
                        })
                 .SetEase(engine::Ease::Linear)
                 .SetTarget(&owner)
                 .OnComplete([this, alive, charge] {
                     if (!alive) return;
                     // Collects what skipped steps left open, so the sum matches the price's fall.
                     Charge(charge);
                     reactions_.ended();
                 });
}
