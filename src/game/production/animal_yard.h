#pragma once
// A yard of loose animals (the hen coop, the pig sty): it keeps `count` copies of its animal
// wandering inside its area. An animal the farmer picks up leaves the yard for good (it becomes
// goods and is sold); `respawnSeconds` later a new one walks in at a random spot. The animals are
// pooled: the yard makes its members once, a new animal is a free (inactive) member where there is
// one, and a copy of the template only when the pool ran dry. How many wander is saved on every
// change, so a restart brings back as many as there were, and the missing ones come back one
// interval after the start.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_rules.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"

class AnimalYard : public engine::Component {
public:
    int32_t ID = 0;
    engine::Ref<engine::GameObject> animalPrefab;  // a loose animal: a "product" with a wandering script
    int32_t count = 3;                             // animals kept wandering
    float respawnSeconds = 8;                      // from a pick-up to the animal that replaces it
    engine::Vector2 area{4, 4};                    // the yard's ground (x by z), centred on the yard

    std::vector<engine::Ref<engine::GameObject>> animals;  // the pool: members under the yard
    int32_t wandering = 0;                                 // members out in the yard
    int32_t pending = 0;                                   // respawns under way

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    std::string MyId() const;
    // Members not out in the yard: free for the next animal.
    int32_t FreeMembers() const;

    template <class V> static void Describe(V& v) {
        Component::Describe(v);
        v.Field("ID", &AnimalYard::ID);
        v.Field("animalPrefab", &AnimalYard::animalPrefab, engine::NotNull());
        v.Field("count", &AnimalYard::count, engine::AtLeast(0));
        v.Field("respawnSeconds", &AnimalYard::respawnSeconds, engine::AtLeast(0));
        v.Field("area", &AnimalYard::area);
        v.State("animals", &AnimalYard::animals);
        v.State("wandering", &AnimalYard::wandering);
        v.State("pending", &AnimalYard::pending);
    }

private:
    bool started_ = false;

    engine::GameObject* FreeMember();
    engine::GameObject* MakeMember();
    void LetOneOut();
    void Save() const;
    // Starts a respawn for every missing animal that has none under way.
    void RespawnTheMissing();
    engine::Routine RespawnAfterInterval();
    // Takes note of animals picked up since the last look: saves the count, starts their respawns.
    void Recount();
    // Drops members that left the yard (picked up, or destroyed) and counts those still out.
    void ForgetTheDeparted();
};
