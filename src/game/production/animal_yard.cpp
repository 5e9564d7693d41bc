/*
 * Keeps a yard populated by comparing what is there with what should be. Update finds departures
 * by looking at each member's parent, and a changed number is saved and answered with timed
 * respawns. The balance to keep is wandering plus pending reaching count, so every step that
 * changes one of them has to leave the sum right for RespawnTheMissing. Until Start has built the
 * pool, OnEnable does nothing.
 */
#include "game/production/animal_yard.h"

#include <algorithm>

#include "game/core/saved_keys.h"
#include "game/progression/upgrades_manager.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/prefs/pref_store.h"

using engine::GameObject;

std::string AnimalYard::MyId() const {
    return SavedKeys::MyId(gameObject()->name(), ID, UpgradesManager::CurrentFarmIndex());
}

void AnimalYard::Start() {
    started_ = true;
    // A fresh yard is full; a saved one lets out as many as were out when the game stopped.
    int32_t saved = engine::PrefStore::GetInt(SavedKeys::LooseAnimals(MyId()), count);
    // With a count of 3, a saved 5 lets out 3. A saved 1 lets out one, and the other two arrive
    // through RespawnTheMissing after the interval.
    saved = std::clamp(saved, 0, count);
    while (static_cast<int32_t>(animals.size()) < count) MakeMember();
    for (int32_t i = 0; i < saved; ++i) LetOneOut();
    Save();
    RespawnTheMissing();
}

void AnimalYard::OnEnable() {
    if (!started_) return;  // Start sets the yard up
    ForgetTheDeparted();
    RespawnTheMissing();
}

void AnimalYard::OnDisable() {
    // Respawns wait in the yard's routines; switched off, the yard starts them afresh when it is back.
    StopAllCoroutines();
    // Stopped routines never reach their own decrement. Left as it was, pending would pass for
    // respawns still coming and the missing animals would not be replaced.
    pending = 0;
}

void AnimalYard::Update() { Recount(); }

void AnimalYard::Recount() {
    int32_t before = wandering;
    ForgetTheDeparted();
    if (wandering == before) return;
    Save();
    RespawnTheMissing();
}

int32_t AnimalYard::FreeMembers() const {
    int32_t free = 0;
    for (const auto& member : animals)
        if (member && !member->activeSelf()) ++free;
    return free;
}

GameObject* AnimalYard::FreeMember() {
    for (const auto& member : animals)
        if (member && !member->activeSelf()) return member.get();
    return nullptr;
}

GameObject* AnimalYard::MakeMember() {
    GameObject* member = engine::Instantiate(animalPrefab.get(), transform());
    // Being inactive is what marks a member as free.
    member->SetActive(false);
    animals.emplace_back(member);
    return member;
}

void AnimalYard::LetOneOut() {
    GameObject* member = FreeMember();
    if (member == nullptr) member = MakeMember();
    // An area of 4 by 4 places it between -2 and 2 on both axes, relative to the yard.
    member->transform()->SetLocalPosition(
        {engine::Random::Range(-area.x / 2, area.x / 2), 0, engine::Random::Range(-area.y / 2, area.y / 2)});
    member->transform()->SetLocalRotation(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
    member->SetActive(true);
    ++wandering;
}

void AnimalYard::Save() const { engine::PrefStore::SetInt(SavedKeys::LooseAnimals(MyId()), wandering); }

void AnimalYard::RespawnTheMissing() {
    // With count 3, one wandering and one pending, a single respawn starts.
    while (wandering + pending < count) {
        ++pending;
        StartCoroutine(RespawnAfterInterval());
    }
}

engine::Routine AnimalYard::RespawnAfterInterval() {
    co_await engine::WaitForSeconds{respawnSeconds};
    // Recount may call RespawnTheMissing. If pending were lowered first, that call would see this
    // animal's place as uncovered and start a second respawn for it.
    Recount();  // while this one still counts as under way
    --pending;
    if (wandering < count) LetOneOut();
    Save();
}

void AnimalYard::ForgetTheDeparted() {
    engine::Transform* yard = transform();
    // Empty references go first, so the counting loop below can use each member without a check.
    std::erase_if(animals, [yard](const engine::Ref<GameObject>& member) {
        return !member || member->transform()->parent() != yard;
    });
    wandering = 0;
    for (const auto& member : animals)
        if (member->activeSelf()) ++wandering;
}
