#pragma once
// The pay-in shared by the unlock zones and the upgrade stations: over the transfer time the
// farmer's balance and the price fall together, linearly. The balance is charged by difference as
// it falls, never set, so notes credited meanwhile are kept, and the total charged is exactly what
// the price fell by (under the owner's cash flow). The owner says what happens around it through
// its reactions: whether the farmer still stands on it (else the transfer is left to the owner's
// `payerLeft`), the particles, the price shown as it falls, and what the end of the payment does.
//
//   transfer.Start(*this, cash, price, 2, CashFlow::zones, {.payerInside = ..., .ended = ...});
//   if (transfer.Running()) return;   // one transfer per stay
//   transfer.Kill();                  // when the farmer leaves
#include <cstdint>
#include <functional>

#include "game/core/cash_flow.h"
#include "platform/core/component.h"
#include "platform/tween/tween.h"

class PayInTransfer {
public:
    struct Reactions {
        std::function<bool()> payerInside;        // the farmer still stands on it
        std::function<void()> started;            // the cash starts to flow
        std::function<void()> payerLeft;          // he was found gone on a step of the cash's fall
        std::function<void()> cashDone;           // the balance reached its end
        std::function<void(int32_t)> priceFell;   // the price on each step of its fall
        std::function<void()> ended;              // the price reached its end, all of it charged
    };

    PayInTransfer() = default;
    PayInTransfer(const PayInTransfer&) = delete;
    PayInTransfer& operator=(const PayInTransfer&) = delete;
    ~PayInTransfer();

    // Starts moving min(cash, price) from the balance into the price over `seconds`; the tweens
    // die with `owner`. Only one transfer moves the balance at a time: while another one does (the
    // farmer stands where two zones overlap), this does nothing and the owner asks again later.
    void Start(engine::Component& owner, int32_t cash, int32_t price, float seconds, CashFlow flow, Reactions reactions);
    // Started and not killed since (also once both tweens have ended).
    bool Running() const;
    void Kill();

private:
    // Takes from the balance what the transfer has moved since the last step.
    void Charge(int32_t movedSoFar);

    static const PayInTransfer* moving_;  // the transfer now moving the balance, if any

    engine::Tween cash_, price_;
    int32_t taken_ = 0;  // taken from the balance by the running transfer
    CashFlow flow_ = CashFlow::other;
    Reactions reactions_;
};
