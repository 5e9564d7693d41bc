#pragma once
// The fixed saved game of a full farm 0 (bench/game/full_farm0_prefs.json): what two game hours of
// the bot left on farm 0, every station bought and the cash set to 0. Benchmarks that play or draw
// a full farm write it into the current store before loading the scene, so their workload changes
// only when farm 0's scene does.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/prefs/pref_store.h"

namespace bench {

inline void LoadFullFarmZeroSave(const std::filesystem::path& sourceDir) {
    const std::filesystem::path file = sourceDir / "bench/game/full_farm0_prefs.json";
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const nlohmann::json entries = nlohmann::json::parse(in);
    for (const auto& entry : entries) {
        const std::string key = entry.at("key");
        const std::string type = entry.at("type");
        if (type == "int") engine::PrefStore::SetInt(key, entry.at("value").get<std::int32_t>());
        else if (type == "float") engine::PrefStore::SetFloat(key, entry.at("value").get<float>());
        else engine::PrefStore::SetString(key, entry.at("value").get<std::string>());
    }
}

}  // namespace bench
