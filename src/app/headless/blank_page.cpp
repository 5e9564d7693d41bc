/*
 * Runs one local page server for the process and slips a wrapper in front of the current asset
 * source. The wrapper passes reads through, except that the settings file comes back with the
 * server's address in it.
 */
#include "app/headless/blank_page.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "platform/data/assets.h"
#include "platform/net/loopback_page_server.h"

namespace headless {

namespace {

constexpr const char* kSettingsFile = "settings/TernSettings.json";

// The assets as they are, with the SDK settings' blank-page address replaced.
class BlankPageAssets final : public engine::AssetSource {
public:
    BlankPageAssets(std::shared_ptr<const engine::AssetSource> base, std::string url)
        : base_(std::move(base)), url_(std::move(url)) {}

    std::optional<std::string> Read(const std::string& relative) const override {
        std::optional<std::string> text = base_->Read(relative);
        if (!text || relative != kSettingsFile) return text;
        // Parses without exceptions and accepts comments; broken text yields a value that is no
        // object, so the original text is returned unchanged.
        nlohmann::ordered_json settings = nlohmann::ordered_json::parse(*text, nullptr, false, true);
        if (!settings.is_object()) return text;  // the settings loader reports what is wrong with it
        settings["blankPageUrl"] = url_;
        return settings.dump(2);
    }
    std::string DisplayName(const std::string& relative) const override { return base_->DisplayName(relative); }

private:
    std::shared_ptr<const engine::AssetSource> base_;
    std::string url_;
};

engine::LoopbackPageServer& Server() {
    static engine::LoopbackPageServer server;
    return server;
}

}  // namespace

bool BlankPage::Up(std::string& error) {
    // Asked before Start, which gives the server its address. A later `up` finds one and does not
    // wrap the assets again.
    bool first = Server().Url().empty();
    if (!Server().Start(error)) return false;
    if (first) engine::Assets::Use(std::make_shared<BlankPageAssets>(engine::Assets::Source(), Server().Url()));
    return true;
}

// The wrapper stays in place, so settings read afterwards still name the stopped server.
void BlankPage::Down() { Server().Stop(); }

}  // namespace headless
