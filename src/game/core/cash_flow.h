#pragma once
// Where a change of the cash balance comes from or goes to. Every change of the balance names one
// (EconomyManager::CashMoved), so a ledger that sums the changes by flow adds up to the balance:
// opening cash + everything earned - everything spent = the cash now. A new earner or spender
// (hires, trucks) adds its flow here and passes it where it moves the money.
#include <cstdint>

#include "platform/core/field_rules.h"

enum class CashFlow : int32_t {
    other = 0,  // a change with no named source: an authored event list calling the economy
    startCash,  // the farm's one-off starting pile
    customers,  // the notes of sales, collected from a station's pile
    rewards,    // cash bursts of rewards (CollectAnim)
    zones,      // paid into unlock zones
    upgrades,   // paid for upgrade levels: a station, a panel row, the income level
    trucks,     // the notes of products loaded onto trucks, collected from the main cash pile
};

namespace engine {
template <> struct EnumNames<CashFlow> {
    using T = CashFlow;
    static constexpr EnumName<T> values[] = {{"other", T::other},
                                             {"startCash", T::startCash},
                                             {"customers", T::customers},
                                             {"rewards", T::rewards},
                                             {"zones", T::zones},
                                             {"upgrades", T::upgrades},
                                             {"trucks", T::trucks}};
};
}  // namespace engine
