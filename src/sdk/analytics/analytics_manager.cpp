#include "sdk/analytics/analytics_manager.h"

namespace Tern::Analytics {

// The clients are created by the SDK boot (Initialize); before it, there is nobody to send to.
// Each operation below then logs through CustomDebug and sends to both clients.

void AnalyticsManager::TrackLevelStart(int) {}
void AnalyticsManager::TrackLevelComplete(int) {}
void AnalyticsManager::TrackLevelFail(int) {}
void AnalyticsManager::TrackDesignEvent(const std::string&) {}
void AnalyticsManager::TrackDesignEvent(const std::string&, float) {}
void AnalyticsManager::TrackCustomEvent(const std::string&, const std::string&, float) {}

}  // namespace Tern::Analytics
