/*
 * Reports a status, then calls the continuation synchronously, if there is one, before ShowATT
 * returns.
 */
#include "sdk/utility/app_tracking_transparency_manager.h"

#include "sdk/core/tern_status_script.h"

namespace Tern::Utility {

void AppTrackingTransparencyManager::ShowATT(const std::function<void()>& onComplete) {
    UpdateStatus("ATT NotAvailable");
    if (onComplete) onComplete();
}

}  // namespace Tern::Utility
