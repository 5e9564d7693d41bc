/*
 * Fills a component registry with the game's component types and, for many of them, named
 * operations that authored calls can run. Control starts in GameRegistry, which on its first call
 * builds one registry from the platform's, the game's and the SDK's types, and on each call
 * installs it as the event dispatcher. RegisterGameComponents runs the group functions in turn;
 * they add types and chain operations onto them. Small templates hold the operation lists that
 * several types share. The groups have nothing in common but the registry passed to them, and none
 * reads what another added.
 */
#include "game/game_components.h"

#include "game/core/economy_manager.h"
#include "game/core/game_manager.h"
#include "game/core/level_manager.h"
#include "game/core/loading_overlays.h"
#include "game/core/object_pool.h"
#include "game/core/screen_texts.h"
#include "game/core/ui_manager.h"
#include "game/progression/arrow_script.h"
#include "game/progression/line_onboarding_effect.h"
#include "game/progression/onboarding_controller.h"
#include "game/progression/upgrades_manager.h"
#include "game/player/animator_controller.h"
#include "game/player/camera_dynamics.h"
#include "game/player/joystick_controls.h"
#include "game/player/player_controller.h"
#include "game/settings/audio_manager.h"
#include "game/settings/haptic_manager.h"
#include "platform/data/component_registry.h"
#include "platform/data/platform_components.h"
#include "sdk/sdk_components.h"
// Carrying, fields and unlock zones.
#include "game/carry/product_script.h"
#include "game/carry/recycle_bin_controller.h"
#include "game/carry/selling_point_script.h"
#include "game/carry/stacking_controller.h"
#include "game/carry/stacking_script.h"
#include "game/production/field.h"
#include "game/production/fields_manager.h"
#include "game/production/food.h"
#include "game/production/grass_cutter.h"
#include "game/production/resource_controller.h"
#include "game/production/snow_detector.h"
#include "game/progression/cash_unlock_system.h"
#include "game/progression/unlock_cash_animation.h"
#include "game/progression/unlocking_dependencies.h"
// Selling: drop areas, customers, rack and table stations, cash piles.
#include "game/selling/cash.h"
#include "game/selling/cash_genrator.h"
#include "game/selling/collect_anim.h"
#include "game/selling/customer.h"
#include "game/selling/customer_collecting_controller.h"
#include "game/selling/customer_manager.h"
#include "game/selling/customer_seating_controller.h"
#include "game/selling/drop_able_area_manager.h"
#include "game/selling/ice_cream_dropable.h"
#include "game/selling/rack.h"
#include "game/selling/rack_setup.h"
#include "game/selling/standing_position.h"
#include "game/selling/table.h"
#include "game/selling/table_setup.h"
#include "game/selling/truck_drop.h"
#include "game/selling/truck_level_script.h"
#include "game/selling/truck_manager.h"
#include "game/selling/truck_script.h"
// Animal pens and their produce.
#include "game/production/all_animal_setups.h"
#include "game/production/carton_script.h"
#include "game/production/animal_food_setup_controller.h"
#include "game/production/animal_food_trigger.h"
#include "game/production/animal_script.h"
#include "game/production/animal_yard.h"
#include "game/production/food_collect_trigger.h"
// The level gate and the farm map.
#include "game/progression/map_canvas_script.h"
#include "game/settings/sound_manager.h"
#include "game/settings/ui_rate_us.h"
#include "game/settings/ui_settings_scripts.h"
#include "game/selling/customer_idle.h"
#include "game/selling/emoji.h"
#include "game/selling/idle_customer_manager.h"
#include "game/selling/queue_counter.h"
#include "game/progression/next_level_gate_script.h"
// Upgrades: stations, the upgrade panel and the income button.
#include "game/progression/increase_income.h"
#include "game/progression/ui_tab_button.h"
#include "game/progression/upgrade_area_trigger.h"
#include "game/progression/upgrade_canvas_script.h"
#include "game/progression/upgrade_option_script.h"
#include "game/progression/upgrade_trigger_script.h"
#include "game/rewards/ads_reward_video_button.h"
// Factories.
#include "game/production/all_factory_manager.h"
#include "game/production/factory.h"
#include "game/production/factory_in_trigger.h"
#include "game/production/factory_out_trigger.h"
#include "game/production/factory_setup.h"
// Rewards: the HUD's offers, the working day, roaming gifts, daily cash and the shop.
#include "game/rewards/cash_reward_3d.h"
#include "game/rewards/counter_script.h"
#include "game/rewards/rewarded_ad_button.h"
#include "game/rewards/rv_rewards.h"
#include "game/rewards/shop_manager.h"
#include "game/rewards/timer_ad.h"
#include "game/production/food_generator.h"
#include "game/production/item.h"
#include "game/decor/grass.h"

#include "game/workers/ai_collecting_controller.h"
#include "game/workers/ai_food_collecting_controller.h"
#include "game/workers/ai_grass_picker.h"
#include "game/workers/ai_ice_cream_controller.h"
#include "game/workers/following_agent.h"
#include "game/workers/helper.h"
#include "game/workers/helper_unlock.h"

namespace {

// Adds the types for scene flow, money, the HUD, bundle pools and loading screens. As in the other
// groups, the listed methods are not run here; only pointers to them are handed over.
void RegisterCore(engine::ComponentRegistry& registry) {
    // The text is the operation's name and the second argument is what it runs. The compiler
    // checks the method but not the text, so after renaming a method, keep the text or change it
    // together with the calls that use it.
    registry.Add<LevelManager>().Operation("LevelComplete", &LevelManager::LevelComplete);
    // Calls chain, so every Operation up to the semicolon belongs to DontReload. A new operation
    // goes before the semicolon of its own type.
    registry.Add<DontReload>()
        .Operation("GoToGameScene", &DontReload::GoToGameScene)
        .Operation("GotoNextScene", &DontReload::GotoNextScene);
    // Names are attached to a type, so one text can serve several: "Init" is also used by
    // EconomyManager, UiManager, TruckManager and others below.
    registry.Add<GameManager>().Operation("Init", &GameManager::Init);
    // No Operation follows, so the type is added to the registry but this code offers nothing on
    // it to call by name.
    registry.Add<CashSceneManager>();
    // The list is a selection, not a mirror of the class: MainCash, which UiManager::SetMainCash
    // reads straight from C++, has no entry.
    registry.Add<EconomyManager>()
        .Operation("AddToMainCash", &EconomyManager::AddToMainCash)
        .Operation("AddFloatToMainCash", &EconomyManager::AddFloatToMainCash)
        .Operation("DeductFromMainCash", &EconomyManager::DeductFromMainCash)
        .Operation("SetMainCashDirect", &EconomyManager::SetMainCashDirect)
        .Operation("Init", &EconomyManager::Init)
        .Operation("StartRewardTimer", &EconomyManager::StartRewardTimer);
    // UpdateCounters has no entry, so it is reached from C++ and not by name. The three ad entries
    // pass through UiManager to AdManager.
    registry.Add<UiManager>()
        .Operation("SetMainCash", &UiManager::SetMainCash)
        .Operation("EnableJoystick", &UiManager::EnableJoystick)
        .Operation("OpenInAppPanel", &UiManager::OpenInAppPanel)
        .Operation("ShowRewardPanel", &UiManager::ShowRewardPanel)
        .Operation("ShowInterstitial", &UiManager::ShowInterstitial)
        .Operation("ShowBanner", &UiManager::ShowBanner)
        .Operation("HideBanner", &UiManager::HideBanner)
        .Operation("Init", &UiManager::Init);
    // Both entries return nothing. GetPooledObject and SpawnSingleGrassObject, which hand back a
    // bundle, and the coroutine SpawnPoolsDelay stay with C++ callers. SpawnPools expects a bundle
    // kind's level number, the index into poolSettings.
    registry.Add<ObjectPool>()
        .Operation("SpawnPools", &ObjectPool::SpawnPools)
        .Operation("RepoolObject", &ObjectPool::RepoolObject);
    // UILoading here and UiLoading further down are separate types whose names differ in the case
    // of one letter. Check the spelling before adding an operation to either.
    registry.Add<UILoading>()
        .Operation("Loading", &UILoading::Loading)
        .Operation("LoadingOnStart", &UILoading::LoadingOnStart)
        .Operation("LoadingText", &UILoading::LoadingText)
        .Operation("LoadingRoundedOut", &UILoading::LoadingRoundedOut);
    registry.Add<UiLoadingRounded>()
        .Operation("LoadingIn", &UiLoadingRounded::LoadingIn)
        .Operation("LoadingOut", &UiLoadingRounded::LoadingOut);
    registry.Add<UiLoading>();
    registry.Add<LoadingImagesController>();
    registry.Add<LoadingFadeScript>()
        .Operation("FadeIn", &LoadingFadeScript::FadeIn)
        .Operation("FadeOut", &LoadingFadeScript::FadeOut)
        .Operation("DisableImage", &LoadingFadeScript::DisableImage);
    // This type and Hints_Script act when their object is enabled or disabled, so switching the
    // object is enough and no entry is needed.
    registry.Add<SelectionCanvasScript>();
    registry.Add<Hints_Script>();
    // LoadingText passes the coroutine to StartCoroutine on the component itself, so a call by
    // name does not have to deal with the Routine object that LoadingTextAnimate returns.
    registry.Add<AbusiveTextScript>().Operation("LoadingText", &AbusiveTextScript::LoadingText);
}

// Adds the upgrade manager, the onboarding types and the arrow. The upgrade stations and panel are
// in RegisterUpgrades and the unlock zones in RegisterUnlocking, so look there too before adding a
// progression type.
void RegisterProgression(engine::ComponentRegistry& registry) {
    registry.Add<UpgradesManager>()
        .Operation("MaxHelper", &UpgradesManager::MaxHelper)
        .Operation("MaxPlayer", &UpgradesManager::MaxPlayer)
        .Operation("MaxCutter", &UpgradesManager::MaxCutter)
        .Operation("UpgradeCompleted", &UpgradesManager::UpgradeCompleted)
        .Operation("UpdateArrays", &UpgradesManager::UpdateArrays);
    // The class is written with a capital B and its operations without one. Copy the spelling of
    // each from the declaration when adding to this list.
    registry.Add<OnBoardingController>()
        .Operation("EnableOnboarding", &OnBoardingController::EnableOnboarding)
        .Operation("DisableOnboarding", &OnBoardingController::DisableOnboarding)
        .Operation("DisableAllOnboarding", &OnBoardingController::DisableAllOnboarding);
    registry.Add<ArrowScript>()
        .Operation("EnableArrow", &ArrowScript::EnableArrow)
        .Operation("SetTargetToLake", &ArrowScript::SetTargetToLake)
        .Operation("SetTargetToRecycle", &ArrowScript::SetTargetToRecycle);
    registry.Add<LineOnboardingEffect>();
}

// Adds the animation, control, player and camera types. What the player carries is registered in
// RegisterCarry.
void RegisterPlayer(engine::ComponentRegistry& registry) {
    // PlayBoxRun and PlayIdleTrigger are also entries of PlayerController, Helper and the customer
    // kinds. Each points at the method of its own class, so the component a call is aimed at
    // decides which code runs.
    registry.Add<AnimatorController>()
        .Operation("PlayRun", &AnimatorController::PlayRun)
        .Operation("PlayBoxRun", &AnimatorController::PlayBoxRun)
        .Operation("PlayCarryStill", &AnimatorController::PlayCarryStill)
        .Operation("SetCarryStillState", &AnimatorController::SetCarryStillState)
        .Operation("PlayRunWithCutter", &AnimatorController::PlayRunWithCutter)
        .Operation("PlayIdleWithCutter", &AnimatorController::PlayIdleWithCutter)
        .Operation("PlayIdleSit", &AnimatorController::PlayIdleSit)
        .Operation("PlayEating", &AnimatorController::PlayEating)
        .Operation("PlayIdleTrigger", &AnimatorController::PlayIdleTrigger)
        .Operation("PlayIdle", &AnimatorController::PlayIdle)
        .Operation("ControlPlayerAnimation", &AnimatorController::ControlPlayerAnimation);
    registry.Add<JoyStickControls>()
        .Operation("CheckUpgrade", &JoyStickControls::CheckUpgrade)
        .Operation("CheckStatus", &JoyStickControls::CheckStatus)
        .Operation("EnableControls", &JoyStickControls::EnableControls)
        .Operation("AddTempBoost", &JoyStickControls::AddTempBoost)
        .Operation("ResetTempBoost", &JoyStickControls::ResetTempBoost);
    // AddSpeed and ResetSpeed, like AddCapacity and ResetCapacity, are independent entries.
    // Nothing here ties an Add to its Reset or puts the calls in order.
    registry.Add<PlayerController>()
        .Operation("ShowGrassCutter", &PlayerController::ShowGrassCutter)
        .Operation("CheckCutter", &PlayerController::CheckCutter)
        .Operation("PlayBoxRun", &PlayerController::PlayBoxRun)
        .Operation("PlayIdleTrigger", &PlayerController::PlayIdleTrigger)
        .Operation("AddSpeed", &PlayerController::AddSpeed)
        .Operation("ResetSpeed", &PlayerController::ResetSpeed)
        .Operation("AddCapacity", &PlayerController::AddCapacity)
        .Operation("ResetCapacity", &PlayerController::ResetCapacity)
        .Operation("EnablePowerShoes", &PlayerController::EnablePowerShoes)
        .Operation("EnablePowerGloves", &PlayerController::EnablePowerGloves)
        .Operation("SetCash", &PlayerController::SetCash);
    // No header in the include list is named after CameraManager; it arrives through one of the
    // others. Removing an include that looks unused can therefore break a line like this one.
    registry.Add<CameraManager>()
        .Operation("EnablePlayerFollowCam", &CameraManager::EnablePlayerFollowCam)
        .Operation("EnableTruckLocationCam", &CameraManager::EnableTruckLocationCam);
    registry.Add<CameraDynamics>().Operation("CheckStackHeight", &CameraDynamics::CheckStackHeight);
}

// Adds the audio, haptic, settings and rating types. Sound and haptics are spread over
// AudioManager, HapticManager and SoundManager, so settle on the class first and the operation
// second.
void RegisterSettings(engine::ComponentRegistry& registry) {
    registry.Add<AudioManager>()
        .Operation("Stop", &AudioManager::Stop)
        .Operation("StopAllAudios", &AudioManager::StopAllAudios)
        .Operation("ResetPitch", &AudioManager::ResetPitch)
        .Operation("CheckAudio", &AudioManager::CheckAudio);
    registry.Add<HapticManager>()
        .Operation("TriggerHaptic", &HapticManager::TriggerHaptic)
        .Operation("HapticDiscrete", &HapticManager::HapticDiscrete);
    registry.Add<UISettingsScripts>()
        .Operation("EnableSettingPanel", &UISettingsScripts::EnableSettingPanel)
        .Operation("SetUi", &UISettingsScripts::SetUi)
        .Operation("HapticOnOff", &UISettingsScripts::HapticOnOff)
        .Operation("SetSoundSetting", &UISettingsScripts::SetSoundSetting)
        .Operation("ClickSound", &UISettingsScripts::ClickSound)
        .Operation("OpenSettingsPopup", &UISettingsScripts::OpenSettingsPopup)
        .Operation("PrivacyPolicyButtonClick", &UISettingsScripts::PrivacyPolicyButtonClick)
        .Operation("TermsOfUseButtonClick", &UISettingsScripts::TermsOfUseButtonClick)
        .Operation("PrivacySettingsButtonClick", &UISettingsScripts::PrivacySettingsButtonClick)
        .Operation("ShowRateUsPopupAfterLevelCompleted", &UISettingsScripts::ShowRateUsPopupAfterLevelCompleted)
        .Operation("ShowRateUsPopupOnButtonClick", &UISettingsScripts::ShowRateUsPopupOnButtonClick);
    // The class lives in nested namespaces, so the type and each member pointer carry the full
    // path. The operation texts stay short, since they belong to the type they are chained to.
    registry.Add<_Game::Scripts::_Others::SoundManager>()
        .Operation("SetSoundState", &_Game::Scripts::_Others::SoundManager::SetSoundState)
        .Operation("SetHapticState", &_Game::Scripts::_Others::SoundManager::SetHapticState)
        .Operation("CheckSound", &_Game::Scripts::_Others::SoundManager::CheckSound)
        .Operation("CheckHaptic", &_Game::Scripts::_Others::SoundManager::CheckHaptic)
        .Operation("PlayBg", &_Game::Scripts::_Others::SoundManager::PlayBg)
        .Operation("PlayHaptic", &_Game::Scripts::_Others::SoundManager::PlayHaptic);
    registry.Add<SettingsBtn>()
        .Operation("OnClick", &SettingsBtn::OnClick)
        .Operation("LoadSettings", &SettingsBtn::LoadSettings)
        .Operation("ChangeWebSprite", &SettingsBtn::ChangeWebSprite)
        .Operation("OnClickWebConsent", &SettingsBtn::OnClickWebConsent);
    registry.Add<UIRateUs>()
        .Operation("CheckRateUs", &UIRateUs::CheckRateUs)
        .Operation("EnableRateUs", &UIRateUs::EnableRateUs)
        .Operation("OnYesRateus", &UIRateUs::OnYesRateus)
        .Operation("OnRejectRateus", &UIRateUs::OnRejectRateus);
}

// ---- carrying, fields and unlock zones
void RegisterCarry(engine::ComponentRegistry& registry) {
    // The lambda makes the call with no arguments. A member pointer carries no default arguments,
    // so putting &ProductScript::GenerateCash here instead would be equal only if the method takes
    // no parameters.
    registry.Add<ProductScript>()
        .Operation("SetLevelNo", &ProductScript::SetLevelNo)
        .Operation("GenerateCash", [](ProductScript& p) { p.GenerateCash(); })
        .Operation("PackTheObject", &ProductScript::PackTheObject)
        .Operation("UnpackObject", &ProductScript::UnpackObject);
    // CheckUpgrade is also an entry of JoyStickControls, IdleCustomerManager and Helper. A call by
    // name reaches the component it is aimed at, not the other three types.
    registry.Add<StackingController>()
        .Operation("CheckUpgrade", &StackingController::CheckUpgrade)
        .Operation("LoseBottlesOnField", &StackingController::LoseBottlesOnField)
        .Operation("CheckPlayerStackFromTruck", &StackingController::CheckPlayerStackFromTruck)
        .Operation("CheckPlayerAnimation", &StackingController::CheckPlayerAnimation)
        .Operation("EnableMaxForStack", &StackingController::EnableMaxForStack)
        .Operation("EnableMaxForGrass", &StackingController::EnableMaxForGrass);
    // Not to be confused with StackingController above: the two are separate types, and this one
    // is given no operations.
    registry.Add<StackingScript>();
    registry.Add<SellingPointScript>();
    registry.Add<RecycleBinController>().Operation("PunchAnimate", &RecycleBinController::PunchAnimate);
}

// Adds the fields, their plants and the cutter. Animals and factories have their headers in the
// same production folder but are registered in groups of their own.
void RegisterProduction(engine::ComponentRegistry& registry) {
    // The crop and grass setups run in parallel but share no template, so a change meant for both
    // has to be made in both lists. CorpSetup is how the class itself is spelled.
    registry.Add<CorpSetup>()
        .Operation("SelectCrop", &CorpSetup::SelectCrop)
        .Operation("SelectCropAd", &CorpSetup::SelectCropAd)
        .Operation("EnableSelectionCanvas", &CorpSetup::EnableSelectionCanvas)
        .Operation("EnableCropArea", &CorpSetup::EnableCropArea)
        .Operation("OpenCrop", &CorpSetup::OpenCrop);
    // The pair of a Select entry and a matching one ending in Ad returns for crops, pens, racks,
    // tables and factories. Each pair is written out by hand, so a new setup type needs its own.
    registry.Add<GrassFieldSetup>()
        .Operation("SelectGrass", &GrassFieldSetup::SelectGrass)
        .Operation("SelectGrassAd", &GrassFieldSetup::SelectGrassAd)
        .Operation("EnableSelectionCanvas", &GrassFieldSetup::EnableSelectionCanvas)
        .Operation("EnableGrass", &GrassFieldSetup::EnableGrass)
        .Operation("SetColors", &GrassFieldSetup::SetColors);
    registry.Add<FieldsManager>().Operation("OpenDrone", &FieldsManager::OpenDrone);
    registry.Add<GrassController>();
    registry.Add<VegetablesController>();
    // GrassScript and VegetableScript share PopUpCrop and PunchMe, but RamChecker exists only in
    // this list and EnableCrop only in the next one. Keep that in mind when copying entries
    // across.
    registry.Add<GrassScript>()
        .Operation("PopUpCrop", &GrassScript::PopUpCrop)
        .Operation("PunchMe", &GrassScript::PunchMe)
        .Operation("RamChecker", &GrassScript::RamChecker);
    registry.Add<VegetableScript>()
        .Operation("PopUpCrop", &VegetableScript::PopUpCrop)
        .Operation("PunchMe", &VegetableScript::PunchMe)
        .Operation("EnableCrop", &VegetableScript::EnableCrop);
    registry.Add<GrassCutter>();
    registry.Add<SnowDetector>();
}

// Holds the operation list shared by AnimalFoodTrigger and FlowerMachine, so the two cannot drift
// apart. A type that lacks one of the methods fails to compile when it is passed here.
template <class Trough> void RegisterTrough(engine::ComponentRegistry& registry) {
    // The type of Add<Trough>() depends on the template parameter. A plain Operation(...) call
    // works on it, but one with explicit template arguments would need the word template in front
    // of the name.
    registry.Add<Trough>()
        .Operation("UpgradeTime", &Trough::UpgradeTime)
        .Operation("On_FoodCollectAnimation", &Trough::On_FoodCollectAnimation);
}

// Holds the two entries the pen animals share. It returns nothing, so a caller cannot chain an
// extra operation; hand back the registration, as RegisterDropArea does, if one animal needs more.
template <class Animal> void RegisterPenAnimal(engine::ComponentRegistry& registry) {
    registry.Add<Animal>().Operation("PlayEat", &Animal::PlayEat).Operation("PlayIdle", &Animal::PlayIdle);
}

// Adds the pens, their troughs, the produce and the animals. Types with a common list go through
// the two templates above, and the rest are added directly.
void RegisterAnimals(engine::ComponentRegistry& registry) {
    // SetUnlocked and PlayUnlockParticle are entries of CashUnlockSystem as well. They are methods
    // of different classes, so editing one list leaves the other as it was.
    registry.Add<AnimalFoodSetupController>()
        .Operation("SetUnlocked", &AnimalFoodSetupController::SetUnlocked)
        .Operation("SelectCow", &AnimalFoodSetupController::SelectCow)
        .Operation("SelectCowAd", &AnimalFoodSetupController::SelectCowAd)
        .Operation("EnableSelectionCanvas", &AnimalFoodSetupController::EnableSelectionCanvas)
        .Operation("SetCashAmount", &AnimalFoodSetupController::SetCashAmount)
        .Operation("PlayUnlockParticle", &AnimalFoodSetupController::PlayUnlockParticle);
    RegisterTrough<AnimalFoodTrigger>(registry);
    RegisterTrough<FlowerMachine>(registry);
    registry.Add<FoodCollectTrigger>()
        .Operation("AddMilkBottle", &FoodCollectTrigger::AddMilkBottle)
        .Operation("GenerateMilkBottle", &FoodCollectTrigger::GenerateMilkBottle)
        .Operation("RemoveMilkBottle", &FoodCollectTrigger::RemoveMilkBottle);
    registry.Add<AllAnimalSetups>();
    // An instantiation covers just the type it names, so each animal has its own line and a new
    // one needs another.
    RegisterPenAnimal<AnimalScript>(registry);
    RegisterPenAnimal<CowScript>(registry);
    RegisterPenAnimal<SheepScript>(registry);
    RegisterPenAnimal<FishScript>(registry);
    // ChickenScript and PigScript are added without the template, so PlayEat and PlayIdle are not
    // offered on them here. Moving them to RegisterPenAnimal compiles only if both methods can be
    // reached through the class.
    registry.Add<ChickenScript>();
    registry.Add<PigScript>();
    registry.Add<AnimalYard>();
}

// Adds the unlock zone, its dependencies and the cash animation. The stations for upgrades have a
// similar list in RegisterUpgrades.
void RegisterUnlocking(engine::ComponentRegistry& registry) {
    // The order of entries in a chain is not an order of calls. Each method runs when its name is
    // called, so any sequence the zone needs must come from the class or its callers.
    registry.Add<CashUnlockSystem>()
        .Operation("Init", &CashUnlockSystem::Init)
        .Operation("CheckType", &CashUnlockSystem::CheckType)
        .Operation("CheckUnlocking", &CashUnlockSystem::CheckUnlocking)
        .Operation("SetAmount", &CashUnlockSystem::SetAmount)
        .Operation("SetPriceText", &CashUnlockSystem::SetPriceText)
        .Operation("SetUnlocked", &CashUnlockSystem::SetUnlocked)
        .Operation("PreUnlockedSettings", &CashUnlockSystem::PreUnlockedSettings)
        .Operation("PreLockedSettings", &CashUnlockSystem::PreLockedSettings)
        .Operation("PlayUnlockParticle", &CashUnlockSystem::PlayUnlockParticle)
        .Operation("PlayCashParticle", &CashUnlockSystem::PlayCashParticle)
        .Operation("KillTweens", &CashUnlockSystem::KillTweens);
    registry.Add<UnlockingDependencies>()
        .Operation("OnUnlocked", &UnlockingDependencies::OnUnlocked)
        .Operation("OnUnlockActions", &UnlockingDependencies::OnUnlockActions);
    registry.Add<UnlockCashAnimation>()
        .Operation("StopAddingCash", &UnlockCashAnimation::StopAddingCash)
        .Operation("OpenLastRack", &UnlockCashAnimation::OpenLastRack);
}
// ---- end of carrying, fields and unlock zones

// ---- selling: drop areas, customers, rack and table stations, cash piles

// The operations every drop area offers authored calls.
template <class Area> engine::TypeRegistration<Area> RegisterDropArea(engine::ComponentRegistry& registry) {
    // Every Area must have these ten methods, declared in it or inherited, or the instantiation
    // does not compile. Six types come through here, from the selling, truck and factory groups,
    // so adding or removing an entry changes all six. The registration is returned so that a
    // caller can chain extras.
    return registry.Add<Area>()
        .Operation("AddItem", &Area::AddItem)
        .Operation("RemoveItem", &Area::RemoveItem)
        .Operation("AddCustomers", &Area::AddCustomers)
        .Operation("ReleaseCustomer", &Area::ReleaseCustomer)
        .Operation("StartTask", &Area::StartTask)
        .Operation("SitCustomerToTable", &Area::SitCustomerToTable)
        .Operation("SetTableEatTarget", &Area::SetTableEatTarget)
        .Operation("EatingProcess", &Area::EatingProcess)
        .Operation("CompleteTask", &Area::CompleteTask)
        .Operation("ActiveArea", &Area::ActiveArea);
}

// Gives Customer, PickingCustomer and TableCustomer the same nine entries. The pointers are taken
// through Kind, so a method that a kind declares itself is the one registered for it, and
// otherwise the inherited one is found.
template <class Kind> void RegisterCustomer(engine::ComponentRegistry& registry) {
    registry.Add<Kind>()
        .Operation("SitToTable", &Kind::SitToTable)
        .Operation("LeaveTheTable", &Kind::LeaveTheTable)
        .Operation("EnableEating", &Kind::EnableEating)
        .Operation("AddMyItem", &Kind::AddMyItem)
        .Operation("DestinationReached", &Kind::DestinationReached)
        .Operation("TaskCompleted", &Kind::TaskCompleted)
        .Operation("PlayBoxRun", &Kind::PlayBoxRun)
        .Operation("PlayIdleTrigger", &Kind::PlayIdleTrigger)
        .Operation("CheckProduct", &Kind::CheckProduct);
}

// Adds the drop areas, customers, stations and cash piles. Two more drop areas are registered
// elsewhere: TruckScript in RegisterTrucks and FactoryInTrigger in RegisterFactories.
void RegisterSelling(engine::ComponentRegistry& registry) {
    RegisterDropArea<Rack>(registry);
    RegisterDropArea<Table>(registry);
    // IsFull is chained onto the shared list through the returned registration. TruckScript adds
    // it in the same way; the other drop areas do not offer it by name.
    RegisterDropArea<TruckDrop>(registry).Operation("IsFull", &TruckDrop::IsFull);
    RegisterDropArea<IceCream_Dropable>(registry);
    registry.Add<DropAbleAreaManager>()
        .Operation("AddArea", &DropAbleAreaManager::AddArea)
        .Operation("RemoveTheArea", &DropAbleAreaManager::RemoveTheArea);
    // AddItems belongs to StandingPosition, while the drop areas offer AddItem. The texts differ
    // by one letter, so take care which one a call uses.
    registry.Add<StandingPosition>().Operation("AddItems", &StandingPosition::AddItems);

    RegisterCustomer<Customer>(registry);
    RegisterCustomer<PickingCustomer>(registry);
    RegisterCustomer<TableCustomer>(registry);
    // Two names lead to one method, with the flag fixed by the lambda: GenerateCustomer called
    // with 3 runs GenerateCustomer(3, false), and GenerateSecondCustomer called with 3 runs
    // GenerateCustomer(3, true). The caller supplies the count alone.
    registry.Add<CustomerManager>()
        .Operation("GenerateCustomer", [](CustomerManager& m, int32_t count) { m.GenerateCustomer(count, false); })
        .Operation("GenerateSecondCustomer", [](CustomerManager& m, int32_t count) { m.GenerateCustomer(count, true); })
        .Operation("DestroyTheCustomerOnly", &CustomerManager::DestroyTheCustomerOnly);
    // The first two entries match the list in RegisterWorkerRole, but this type is written out, so
    // a change to that template does not reach it.
    registry.Add<CustomerCollectingController>()
        .Operation("ChangePickedCondition", &CustomerCollectingController::ChangePickedCondition)
        .Operation("SetCanGoBack", &CustomerCollectingController::SetCanGoBack)
        .Operation("SetDefaultPosition", &CustomerCollectingController::SetDefaultPosition);
    // Where the collecting controller has ChangePickedCondition, this one has
    // ChangeSeatedCondition. SetCanGoBack is common to both, as a separate entry on each.
    registry.Add<CustomerSeatingController>()
        .Operation("SetReachTarget", &CustomerSeatingController::SetReachTarget)
        .Operation("SitToTable", &CustomerSeatingController::SitToTable)
        .Operation("LeaveTheTable", &CustomerSeatingController::LeaveTheTable)
        .Operation("ChangeSeatedCondition", &CustomerSeatingController::ChangeSeatedCondition)
        .Operation("SetCanGoBack", &CustomerSeatingController::SetCanGoBack);

    // Apart from SetRenders, the entries follow the same pattern as TableSetup below. The lists
    // are not linked, so a change to the pattern has to be made in each.
    registry.Add<RackSetup>()
        .Operation("SetRenders", &RackSetup::SetRenders)
        .Operation("EnableRack", &RackSetup::EnableRack)
        .Operation("SelectRack", &RackSetup::SelectRack)
        .Operation("SelectRackAd", &RackSetup::SelectRackAd)
        .Operation("EnableSelectionCanvas", &RackSetup::EnableSelectionCanvas);
    registry.Add<TableSetup>()
        .Operation("EnableTable", &TableSetup::EnableTable)
        .Operation("SelectTable", &TableSetup::SelectTable)
        .Operation("SelectTableAd", &TableSetup::SelectTableAd)
        .Operation("EnableSelectionCanvas", &TableSetup::EnableSelectionCanvas);
    registry.Add<TablesManager>();

    // ProductScript also has an entry called GenerateCash. The type decides which method runs, so
    // the shared text causes no clash. CashGenrator is spelled as in the class and its header.
    registry.Add<CashGenrator>()
        .Operation("GenerateCash", &CashGenrator::GenerateCash)
        .Operation("CashCollect", &CashGenrator::CashCollect)
        .Operation("ResetValues", &CashGenrator::ResetValues)
        .Operation("GenerateBundle", &CashGenrator::GenerateBundle);
    registry.Add<Cash>().Operation("Collect", &Cash::Collect).Operation("DestroyMe", &Cash::DestroyMe);
    registry.Add<CollectAnim>().Operation("Init", &CollectAnim::Init).Operation("ShowAnim", &CollectAnim::ShowAnim);
}

// ---- trucks: the loading bay's cycle, the trucks, the cartons of truck scenes
void RegisterTrucks(engine::ComponentRegistry& registry) {
    // AddFirstTruck, AddNewTruck and NextTruck can each be called by name at any time as far as
    // the registry goes. The order the truck cycle needs has to be kept by TruckManager or its
    // callers.
    registry.Add<TruckManager>()
        .Operation("Init", &TruckManager::Init)
        .Operation("AddFirstTruck", &TruckManager::AddFirstTruck)
        .Operation("AddNewTruck", &TruckManager::AddNewTruck)
        .Operation("NextTruck", &TruckManager::NextTruck)
        .Operation("On_TruckPlacingAnimation", &TruckManager::On_TruckPlacingAnimation);
    // A truck is registered as a drop area, so it gets the ten shared entries first and then these
    // four of its own, fourteen in all.
    RegisterDropArea<TruckScript>(registry)
        .Operation("IsFull", &TruckScript::IsFull)
        .Operation("EnableDemand", &TruckScript::EnableDemand)
        .Operation("MoveToTargetPosition", &TruckScript::MoveToTargetPosition)
        .Operation("MoveToExit", &TruckScript::MoveToExit);
    registry.Add<TruckLevelScript>();
    registry.Add<CartonScript>()
        .Operation("AnimateForStart", &CartonScript::AnimateForStart)
        .Operation("CartonCloseAnimation", &CartonScript::CartonCloseAnimation);
}

// ---- the counter queue and customer emotions
template <class Emitter> void RegisterEmojiEmitter(engine::ComponentRegistry& registry) {
    // The call supplies a number, and C++ does not convert an integer to an enum by itself, hence
    // the lambda with a cast. The cast checks no range, so the caller must pass the number of an
    // existing EmojiType value.
    registry.Add<Emitter>()
        .Operation("PlayEmojis", [](Emitter& e, int32_t type) { e.PlayEmojis(static_cast<EmojiType>(type)); })
        .Operation("StopEmojis", &Emitter::StopEmojis)
        .Operation("UpdateEmojis", &Emitter::UpdateEmojis);
}

// Adds the waiting customers, the counter and the types that show emotions. The customers of racks
// and tables are registered in RegisterSelling.
void RegisterQueue(engine::ComponentRegistry& registry) {
    registry.Add<IdleCustomerManager>()
        .Operation("StartCustomerDemand", &IdleCustomerManager::StartCustomerDemand)
        .Operation("SpawnCustomer", &IdleCustomerManager::SpawnCustomer)
        .Operation("GetFirstCustomerInQueue", &IdleCustomerManager::GetFirstCustomerInQueue)
        .Operation("CheckUpgrade", &IdleCustomerManager::CheckUpgrade);
    registry.Add<CustomerIdle>()
        .Operation("EnableDemand", &CustomerIdle::EnableDemand)
        .Operation("PlayFaceAnimation", &CustomerIdle::PlayFaceAnimation)
        .Operation("CollectPopcorn", &CustomerIdle::CollectPopcorn);
    registry.Add<QueueCounter>().Operation("ServeHead", &QueueCounter::ServeHead);

    registry.Add<EmojiContainer>().Operation("GetEmojiTexture", &EmojiContainer::GetEmojiTexture);
    // _EmojiController and EmojiController are two types that differ by the leading underscore.
    // Both take the same three entries from the template.
    RegisterEmojiEmitter<_EmojiController>(registry);
    RegisterEmojiEmitter<EmojiController>(registry);
    // The number is cast to EmojiManager::EmojiState here, not to the EmojiType used by the
    // emitters, so a number that fits one call need not suit the other. It must stand for an
    // existing state.
    registry.Add<EmojiManager>()
        .Operation("ChangeEmojiState",
                   [](EmojiManager& m, int32_t state) { m.ChangeEmojiState(static_cast<EmojiManager::EmojiState>(state)); })
        .Operation("ShowFaceExpressions",
                   [](EmojiManager& m, int32_t state) { m.ShowFaceExpressions(static_cast<EmojiManager::EmojiState>(state)); })
        .Operation("DisableEmoji", &EmojiManager::DisableEmoji);
    registry.Add<ExpressionManager>();
}
// ---- end of the counter queue

template <class Role> engine::TypeRegistration<Role> RegisterWorkerRole(engine::ComponentRegistry& registry) {
    // A worker role must have both methods. The registration is returned so that
    // AiIceCreamController can chain ResetPositions; the other three callers ignore the result.
    return registry.Add<Role>()
        .Operation("ChangePickedCondition", &Role::ChangePickedCondition)
        .Operation("SetCanGoBack", &Role::SetCanGoBack);
}

// Adds the helpers and the controllers for their jobs. The four controllers share
// RegisterWorkerRole, while Helper, HelperUnlock and FollowingAgent are added directly.
void RegisterWorkers(engine::ComponentRegistry& registry) {
    registry.Add<Helper>()
        .Operation("CheckUpgrade", &Helper::CheckUpgrade)
        .Operation("PlayBoxRun", &Helper::PlayBoxRun)
        .Operation("PlayIdleTrigger", &Helper::PlayIdleTrigger);
    registry.Add<HelperUnlock>().Operation("OpenPopUp", &HelperUnlock::OpenPopUp);
    registry.Add<FollowingAgent>();
    RegisterWorkerRole<AiCollectingController>(registry);
    RegisterWorkerRole<AiIceCreamController>(registry).Operation("ResetPositions", &AiIceCreamController::ResetPositions);
    RegisterWorkerRole<AiGrassPicker>(registry);
    RegisterWorkerRole<AiFoodCollectingController>(registry);
}

// ---- the level gate and the farm map
void RegisterGateAndMap(engine::ComponentRegistry& registry) {
    registry.Add<NextLevelGateScript>()
        .Operation("OnGateUnlock", &NextLevelGateScript::OnGateUnlock)
        .Operation("LetMovePlayerToNextLevel", &NextLevelGateScript::LetMovePlayerToNextLevel);
    // EnableEntryPanel, EnableEntryPanelNon and EnableLookedPanel are three methods with similar
    // names. Keep the texts exactly as they stand, since they are what a call by name refers to.
    registry.Add<MapCanvasScript>()
        .Operation("OpenMap", &MapCanvasScript::OpenMap)
        .Operation("CloseMap", &MapCanvasScript::CloseMap)
        .Operation("OnEnter", &MapCanvasScript::OnEnter)
        .Operation("SelectFarmArea", &MapCanvasScript::SelectFarmArea)
        .Operation("EnableEntryPanel", &MapCanvasScript::EnableEntryPanel)
        .Operation("EnableLookedPanel", &MapCanvasScript::EnableLookedPanel)
        .Operation("EnableEntryPanelNon", &MapCanvasScript::EnableEntryPanelNon)
        .Operation("UpdateHerePanel", &MapCanvasScript::UpdateHerePanel);
    registry.Add<UIMapButton>()
        .Operation("OnClick", &UIMapButton::OnClick)
        .Operation("ResetMapButton", &UIMapButton::ResetMapButton)
        .Operation("EnableSelect", &UIMapButton::EnableSelect)
        .Operation("EnableHerePointer", &UIMapButton::EnableHerePointer)
        .Operation("EnableNextPointer", &UIMapButton::EnableNextPointer);
}

// ---- upgrades: stations, the upgrade panel and the income button
void RegisterUpgrades(engine::ComponentRegistry& registry) {
    // Much of this list repeats that of CashUnlockSystem, such as SetAmount, SetPriceText, the two
    // particle entries and KillTweens. The classes are registered separately, so an entry added to
    // one does not appear on the other.
    registry.Add<UpgradeTriggerScript>()
        .Operation("Init", &UpgradeTriggerScript::Init)
        .Operation("SetValue", &UpgradeTriggerScript::SetValue)
        .Operation("SetAmount", &UpgradeTriggerScript::SetAmount)
        .Operation("SetPriceText", &UpgradeTriggerScript::SetPriceText)
        .Operation("Upgraded", &UpgradeTriggerScript::Upgraded)
        .Operation("PlayUnlockParticle", &UpgradeTriggerScript::PlayUnlockParticle)
        .Operation("PlayCashParticle", &UpgradeTriggerScript::PlayCashParticle)
        .Operation("KillTweens", &UpgradeTriggerScript::KillTweens);
    // UpgradeAreaTrigger is a type apart from UpgradeTriggerScript above, which has the
    // operations; this one is given none.
    registry.Add<UpgradeAreaTrigger>();
    registry.Add<UpgradeCanvasScript>()
        .Operation("EnableUpgradeCanvas", &UpgradeCanvasScript::EnableUpgradeCanvas)
        .Operation("SetAllCashButtons", &UpgradeCanvasScript::SetAllCashButtons);
    // ClaimedByRV, NotClaimedByRV and DoUnlock are entries of their own, so a call can run them
    // without UnlockByCash or UnlockFreeByRV having come first. The registry enforces no sequence.
    registry.Add<UpgradeOptionScript>()
        .Operation("Initialize", &UpgradeOptionScript::Initialize)
        .Operation("UnlockByCash", &UpgradeOptionScript::UnlockByCash)
        .Operation("UnlockFreeByRV", &UpgradeOptionScript::UnlockFreeByRV)
        .Operation("ClaimedByRV", &UpgradeOptionScript::ClaimedByRV)
        .Operation("DoUnlock", &UpgradeOptionScript::DoUnlock)
        .Operation("NotClaimedByRV", &UpgradeOptionScript::NotClaimedByRV)
        .Operation("PlayClickSound", &UpgradeOptionScript::PlayClickSound)
        .Operation("PlayUnlockUnable", &UpgradeOptionScript::PlayUnlockUnable)
        .Operation("UpdateGbName", &UpgradeOptionScript::UpdateGbName);
    registry.Add<UITabButton>().Operation("SelectTab", &UITabButton::SelectTab);
    registry.Add<IncreaseIncome>()
        .Operation("GetValue", &IncreaseIncome::GetValue)
        .Operation("AddIncome", &IncreaseIncome::AddIncome);
    // This is a different type from RewardedAdButton in RegisterRewards, which offers ShowAd
    // instead of OnRewardedButtonClicked.
    registry.Add<Ads_RewardVideoButton>().Operation("OnRewardedButtonClicked",
                                                    &Ads_RewardVideoButton::OnRewardedButtonClicked);
}

// Holds the entries shared by Factory, IceCreamFactory and ClothFactory. UpgradeTime is also
// listed in RegisterTrough, but the two templates are not linked, so a renamed method must be
// followed up in both.
template <class Machine> void RegisterFactory(engine::ComponentRegistry& registry) {
    registry.Add<Machine>()
        .Operation("UpgradeTime", &Machine::UpgradeTime)
        .Operation("PopItem2", &Machine::PopItem2);
}

// Adds the factory setup, the three machines, their input and output triggers, and the food
// generator and its items.
void RegisterFactories(engine::ComponentRegistry& registry) {
    registry.Add<FactorySetup>()
        .Operation("EnableFactory", &FactorySetup::EnableFactory)
        .Operation("SelectIcecream", &FactorySetup::SelectIcecream)
        .Operation("SelectIcecreamAd", &FactorySetup::SelectIcecreamAd)
        .Operation("EnableSelectionCanvas", &FactorySetup::EnableSelectionCanvas);
    RegisterFactory<Factory>(registry);
    RegisterFactory<IceCreamFactory>(registry);
    RegisterFactory<ClothFactory>(registry);
    // The input trigger counts as a drop area, so it receives the customer and table entries along
    // with AddItem and RemoveItem, and must have all ten methods. The output trigger below does
    // not go through that template.
    RegisterDropArea<FactoryInTrigger>(registry);
    registry.Add<FactoryOutTrigger>().Operation("EnableMaxText", &FactoryOutTrigger::EnableMaxText);
    registry.Add<AllFactoryManager>();
    registry.Add<FoodGenerator>()
        .Operation("GenerateFood", &FoodGenerator::GenerateFood)
        .Operation("StopGenerating", &FoodGenerator::StopGenerating);
    registry.Add<Item>();
}

// ---- decorative grass
void RegisterGrass(engine::ComponentRegistry& registry) {
    // Init runs the other two in order, bounds first and scan second. updateGrassPoints alone
    // scans with the bounds already held. All three entries stop short of the instance batches,
    // which Rebuild makes.
    registry.Add<GrassShaper>()
        .Operation("Init", &GrassShaper::Init)
        .Operation("updateBoundingBox", &GrassShaper::updateBoundingBox)
        .Operation("updateGrassPoints", &GrassShaper::updateGrassPoints);
    // Rebuild calls Init on its shaper when it has one, so this single entry covers both a new
    // scan and new batches.
    registry.Add<GrassGPUInstancing>().Operation("Rebuild", &GrassGPUInstancing::Rebuild);
    // Needs no entry, because its Update passes the current position and radius to the materials
    // by itself.
    registry.Add<Grass::Scripts::GrassTrample>();
}
// ---- end of decorative grass

void RegisterRewards(engine::ComponentRegistry& registry) {
    registry.Add<RV_RewardsController>().Operation("EnableReward", &RV_RewardsController::EnableReward);
    // Four types in this group offer OnRV, each with its own method. They are written out one by
    // one, so a new offer type needs a line of its own.
    registry.Add<UI_RVCashReward>().Operation("OnRV", &UI_RVCashReward::OnRV);
    registry.Add<UI_RVPlayerBoost>().Operation("OnRV", &UI_RVPlayerBoost::OnRV);
    registry.Add<UI_RVPlayerStack2X>().Operation("OnRV", &UI_RVPlayerStack2X::OnRV);
    registry.Add<RVRewardButton>()
        .Operation("OnRV", &RVRewardButton::OnRV)
        .Operation("ResetButton", &RVRewardButton::ResetButton);
    registry.Add<RVRewardCash>();
    registry.Add<RewardedAdButton>().Operation("ShowAd", &RewardedAdButton::ShowAd);
    // ResetAdTimer and ResetAdTimerHere are two separate methods, not two names for one, so the
    // text in a call has to be given in full.
    registry.Add<TimerAd>()
        .Operation("ResetAdTimer", &TimerAd::ResetAdTimer)
        .Operation("ResetAdTimerHere", &TimerAd::ResetAdTimerHere)
        .Operation("OnContinue", &TimerAd::OnContinue)
        .Operation("On3X", &TimerAd::On3X)
        .Operation("LevelTransfering", &TimerAd::LevelTransfering)
        .Operation("SetPause", &TimerAd::SetPause)
        .Operation("Init", &TimerAd::Init);
    // The controller and CashRewardTrigger3D below each have an Init entry. A call by name to one
    // does not, as far as the registry goes, run the other.
    registry.Add<CashReward3DController>()
        .Operation("Init", &CashReward3DController::Init)
        .Operation("EnableRandom3DReward", &CashReward3DController::EnableRandom3DReward);
    registry.Add<CashRewardTrigger3D>().Operation("Init", &CashRewardTrigger3D::Init);
    registry.Add<CashReward3DCanvas>()
        .Operation("OnCollect", &CashReward3DCanvas::OnCollect)
        .Operation("OnReject", &CashReward3DCanvas::OnReject);
    registry.Add<CounterScript>()
        .Operation("FreeCash", &CounterScript::FreeCash)
        .Operation("StartTimer", &CounterScript::StartTimer)
        .Operation("HideTimer", &CounterScript::HideTimer);
    registry.Add<ShopManager>().Operation("BuyCashAd", &ShopManager::BuyCashAd);
}

}  // namespace

// Adds the game's types to a registry that the caller owns, and installs nothing. The group
// functions are local to this file and are called from here, so a new group must be added to this
// list or its types stay unregistered.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCore(registry);
    RegisterPlayer(registry);
    RegisterProgression(registry);
    RegisterSettings(registry);
    // carrying, fields and unlock zones
    RegisterCarry(registry);
    RegisterProduction(registry);
    RegisterUnlocking(registry);
    RegisterAnimals(registry);
    // selling
    RegisterSelling(registry);
    // the counter queue
    RegisterQueue(registry);
    // the level gate and the farm map
    RegisterGateAndMap(registry);
    // upgrades
    RegisterUpgrades(registry);
    // factories
    RegisterFactories(registry);
    // trucks
    RegisterTrucks(registry);
    // decorative grass
    RegisterGrass(registry);
    // rewards
    RegisterRewards(registry);
    // workers
    RegisterWorkers(registry);
}

// Returns the one shared registry, built on the first call and kept until the program ends. The
// reference is const, so types are added in the initialiser below and not by callers.
const engine::ComponentRegistry& GameRegistry() {
    // A local static is initialised once, and C++ makes other threads that arrive meanwhile wait.
    // The lambda gives a place to fill a non-const registry before it becomes const. Nothing
    // called inside it may call GameRegistry, because re-entering the initialisation is undefined
    // behaviour.
    static const engine::ComponentRegistry registry = [] {
        engine::ComponentRegistry r;
        engine::RegisterPlatformComponents(r);
        RegisterGameComponents(r);
        Tern::RegisterSdkComponents(r);
        return r;
    }();
    // Stands outside the initialiser, so it runs on each call and installs this registry again
    // even if another was installed in between. It works on the static itself, since the address
    // of r inside the lambda need not be that of the finished registry.
    registry.InstallAsEventDispatcher();
    return registry;
}
