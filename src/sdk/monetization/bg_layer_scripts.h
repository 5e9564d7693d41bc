#pragma once
// The backdrops drawn behind the banner and the MREC: one child object per BannerPosition, named
// exactly like it ("Top", "Bottom", "Center", "TopLeft", ...), authored in the template. Enabling a
// position first hides every backdrop of the kind, so at most one shows; a template without an
// object of that name shows none.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "sdk/core/tern_enums.h"

namespace Tern::Monetization {

class BgLayerScript : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> allBanners;

    // The backdrop showing, or null.
    engine::GameObject* shown() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("allBanners", &BgLayerScript::allBanners);
    }

protected:
    void Enable(BannerPosition position);
    void DisableAll();
};

class BannerBgLayerScript final : public BgLayerScript {
public:
    void EnableBannerBg(BannerPosition position) { Enable(position); }
    void DisableBannerBg() { DisableAll(); }
};

class MRECBgLayerScript final : public BgLayerScript {
public:
    void EnableMRECBg(BannerPosition position) { Enable(position); }
    void DisableMRECBg() { DisableAll(); }
};

}  // namespace Tern::Monetization
