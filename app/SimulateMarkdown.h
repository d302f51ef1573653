#pragma once
#include <string>
#include <vector>

#include "app/SimulateEconomy.h"
#include "app/SimulateReport.h"

namespace thudder {

// The zones a player aiming at the middle of the meter hits; the economy runs of the balance
// table aim there.
inline constexpr const char* kMiddleZones = "LY+G";

// The balance table in Markdown: per level, the upgrade levels the economy runs owned on
// reaching it, the plays they needed there, and the advance share and median distance of
// every zone at every kick-power level (the economy's marked); then the checks of the
// campaign's balance, each with what was measured. `economy` holds the runs in full.
std::string BalanceMarkdown(const SimulateResults& results, const std::vector<EconomyRun>& economy);

}  // namespace thudder
