#pragma once
// The one cash balance of the game. It lives only in the PrefStore ("MainCash"), so it survives any
// exit, and every change refreshes the HUD at once. Every spender and earner goes through here.
#include <cstdint>

#include "game/core/cash_flow.h"
#include "game/selling/cash_genrator.h"
#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/core/object.h"

class EconomyManager : public engine::Component {
public:
    static inline engine::Ref<EconomyManager> instance;
    // Starts or resumes the daily free-cash countdown.
    static inline engine::Event<> StartTimer;
    // Hides the daily reward's button; raised by nothing in the economy itself.
    static inline engine::Event<> Hidetimer;
    // After every change of the balance: what moved it and by how much, as stored (after the
    // saturation at the int32 limits; negative when spent; int64, since a change from one limit
    // towards the other outgrows int32). Not raised when nothing changed.
    static inline engine::Event<CashFlow, int64_t> CashMoved;

    int32_t baseCashAmount = 5;  // the value of one cash note
    engine::Ref<CashGenrator> startCashGenerator;  // the one-off pile of starting money on this farm
    engine::Ref<CashGenrator> mainCashGenerator;   // the pile that sales paying on drop fill
    int32_t dailyRewardAmount = 500;  // what one daily free-cash reward pays

    // The balance. Reads and writes go straight to the PrefStore.
    static int32_t MainCash();
    static void SetMainCash(int32_t cash);

    void Awake() override;

    int32_t GetMainCash() const { return MainCash(); }
    // Sums saturate at the int32 limits: a balance never wraps round to the other sign.
    void AddToMainCash(int32_t add) { Earn(add, CashFlow::other); }
    // Summed in double, so balances above 2^24 keep every unit; truncated toward zero.
    void AddFloatToMainCash(float add);
    void DeductFromMainCash(int32_t deduction) { Spend(deduction, CashFlow::other); }
    void SetMainCashDirect(int32_t cash);
    // The same as AddToMainCash and DeductFromMainCash, naming where the money comes from or goes.
    void Earn(int32_t amount, CashFlow from);
    void Spend(int32_t amount, CashFlow on);
    void Init();
    void StartRewardTimer();

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("baseCashAmount", &EconomyManager::baseCashAmount);
        v.Field("startCashGenerator", &EconomyManager::startCashGenerator);
        v.Field("mainCashGenerator", &EconomyManager::mainCashGenerator);
        v.Field("dailyRewardAmount", &EconomyManager::dailyRewardAmount);
    }

private:
    static void Store(double cash, CashFlow flow);
};
