/*
 * Shows or hides the panel and passes a cash button refresh on to each row, skipping empty slots.
 */
#include "game/progression/upgrade_canvas_script.h"

#include "game/progression/upgrade_option_script.h"

void UpgradeCanvasScript::EnableUpgradeCanvas(bool value) {
    if (panel) panel->SetActive(value);
}

void UpgradeCanvasScript::SetAllCashButtons() {
    for (const auto& row : upgradeOptionScripts)
        if (row) row->SetCashButton();
}
