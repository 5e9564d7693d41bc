/*
 * Derives the price and the bill value from one saved level. AddIncome spends the cash and saves
 * the raised level, then Filled, called when the bar's tween completes or directly if there is no
 * bar, runs GetValue to refresh both numbers and pass the bill value to EconomyManager.
 */
#include "game/progression/increase_income.h"

#include <cmath>
#include <limits>
#include <string>

#include "game/core/economy_manager.h"
#include "game/core/saved_keys.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/image_tweens.h"

namespace {

// level × factor, held at the largest int.
int32_t Times(int32_t level, int32_t factor) {
    // Multiplying in double avoids int32 overflow: 50,000,000 × 50 is 2,500,000,000, which is then
    // held at 2,147,483,647.
    const double product = static_cast<double>(level) * factor;
    return static_cast<int32_t>(std::fmin(product, std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t IncreaseIncome::Level() {
    return engine::PrefStore::GetInt(SavedKeys::kIncomeValue, SavedKeys::kIncomeValueDefault);
}

void IncreaseIncome::GetValue() {
    const int32_t level = Level();
    baseValue = Times(level, kPricePerLevel);
    if (valueText) valueText->text = std::to_string(baseValue) + "$";
    // At level 3 with the default base of 5, a bill is worth 15 and the next level costs 150.
    incomeValue = Times(level, incomeBaseValue);
    if (EconomyManager::instance) EconomyManager::instance->baseCashAmount = incomeValue;
}

void IncreaseIncome::AddIncome() {
    EconomyManager* economy = EconomyManager::instance.get();
    if (economy == nullptr || economy->GetMainCash() < baseValue) return;
    economy->Spend(baseValue, CashFlow::upgrades);
    engine::PrefStore::SetInt(SavedKeys::kIncomeValue, Level() + 1);
    if (!fillValue) {  // nothing to fill: the rest follows at once
        Filled();
        return;
    }
    engine::Ref<IncreaseIncome> self = this;
    engine::DOFillAmount(fillValue.get(), 1, kFillSeconds).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (self) self->Filled();
    });
}

void IncreaseIncome::Filled() {
    if (fillValue) fillValue->fillAmount = 0;
    if (conf) {
        // Stopping first lets the confetti start over if an earlier burst is still playing.
        conf->Stop();
        conf->Play();
    }
    GetValue();
}
