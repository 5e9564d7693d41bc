#pragma once
// Starts the app-analytics service during the boot: its dependency check completes on another
// thread and the result is posted to the main thread, where it is stored, reported on the status
// line and raised as OnFirebaseInitialize, which starts the ads whatever the status. A check that
// cannot even start counts as UnavailableOther, so the boot still goes on to the ads.
#include <exception>
#include <string>

#include "platform/core/component.h"
#include "platform/core/events.h"
#include "platform/services/analytics_clients.h"

namespace Tern::Analytics {

class FirebaseController : public engine::Component {
public:
    engine::DependencyStatus _dependencyStatus = engine::DependencyStatus::Available;
    static inline engine::DependencyStatus DependencyStatus = engine::DependencyStatus::UnavailableOther;
    static inline engine::Event<engine::DependencyStatus> OnFirebaseInitialize;
    static inline engine::Event<> OnRemoteDataRetrieved;  // declared by the service's design; never raised

    void Start() override;

    // Crash-report hook: records nothing in this build.
    static void LogException(const std::exception&) {}
    // Writes nothing in this build.
    static void Log(const std::string&) {}
    static std::string GetStatus() { return engine::ToString(DependencyStatus); }
    void InitializeFirebaseProducts();
    void InitAnalytics() {}
    void InitCrashlytics() {}

    template <class V> static void Describe(V& v) { Component::Describe(v); }

private:
    void OnDependenciesChecked(engine::DependencyStatus status);
};

}  // namespace Tern::Analytics
