/*
 * Runs the dependency check and brings its outcome, whether answered or failed to start, into
 * OnDependenciesChecked. That method stores the status, sets up the products and then tells the
 * listeners, in that order.
 */
#include "sdk/analytics/firebase_controller.h"

#include "platform/services/services.h"
#include "sdk/core/tern_status_script.h"

namespace Tern::Analytics {

using engine::MainThreadQueue;

void FirebaseController::Start() {
    engine::Ref<FirebaseController> self = this;
    MainThreadQueue::Ticket ticket = MainThreadQueue::Expect();
    try {
        engine::Services::AppAnalytics().CheckAndFixDependenciesAsync([self, ticket](engine::DependencyStatus status) {
            // `self` is tested when the posted job runs, not when the answer arrives, so a
            // controller gone by then is skipped.
            MainThreadQueue::Post([self, status] { if (self) self->OnDependenciesChecked(status); }, ticket);
        });
    } catch (const std::exception& e) {
        // No answer will be posted on this path, so the ticket taken above is given up.
        MainThreadQueue::Forget(ticket);
        Log(std::string("TernError:Init_Firebase") + e.what());
        // The boot goes on without app analytics rather than never reporting itself initialised.
        OnDependenciesChecked(engine::DependencyStatus::UnavailableOther);
    }
}

void FirebaseController::OnDependenciesChecked(engine::DependencyStatus status) {
    _dependencyStatus = status;
    DependencyStatus = status;
    UpdateStatus(std::string("Firebase Initializing result: ") + engine::ToString(status));
    InitializeFirebaseProducts();
    if (!OnFirebaseInitialize.empty()) OnFirebaseInitialize.Invoke(status);
}

void FirebaseController::InitializeFirebaseProducts() {
    UpdateStatus("InitializeFirebaseProducts");
    // Call this only after the result is stored: `_dependencyStatus` starts as Available, so an
    // earlier call would pass this test.
    if (_dependencyStatus != engine::DependencyStatus::Available) return;
    InitAnalytics();
    InitCrashlytics();
}

}  // namespace Tern::Analytics
