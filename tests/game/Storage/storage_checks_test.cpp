/*
 * Feeds a small in-memory content file through the engine's validation and compares the fault
 * messages with an exact list. A helper builds the asset database and turns each fault into text;
 * the test holds one JSON document that mixes sound assets with broken ones, so it pins down both
 * what is reported and what passes. Both lists are sorted before they are compared, so the order
 * of the checks does not matter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentSource.h"
#include "engine/data/Validation.h"

namespace {

std::vector<std::string> Faults(std::map<std::string, std::string> files) {
  engine::AssetDatabase db(engine::ContentSource::Memory(std::move(files)));
  std::vector<std::string> out;
  for (auto& f : engine::Validate(db).faults) out.push_back(f.ToString());
  return out;
}

// Save lists and upgrade tables that load without a fault but would save nothing, buy
// nothing or show a level outside the table are named where they are defined.
TEST(StorageContentChecks, SaveListsAndUpgradeTables) {
  // Faults name assets by their position in the list, counted from 0: Empty is [3], Beyond is [4],
  // Bad is [7]. Inserting an asset shifts these numbers in the expected texts. Single has no
  // currency either, yet is accepted: with one level there is nothing to buy.
  auto faults = Faults({
      {"assets/save.json", R"({"assets": [
        {"type": "IntVariable", "name": "Currency"},
        {"type": "SimpleEvent", "name": "Saved"},
        {"type": "FloatUpgradeSystem", "name": "Power", "fields": {"_currencyVariable": "Currency",
          "_upgradeValues": [{"value": 1, "price": 0}, {"value": 1.5, "price": 100}], "_onSave": "Saved"}},
        {"type": "FloatUpgradeSystem", "name": "Empty", "fields": {"_currencyVariable": "Currency"}},
        {"type": "FloatUpgradeSystem", "name": "Beyond", "fields": {"_currentLevel": 2,
          "_upgradeValues": [{"value": 1, "price": 0}, {"value": 2, "price": -5}]}},
        {"type": "FloatUpgradeSystem", "name": "Single", "fields": {"_upgradeValues": [{"value": 3, "price": 0}]}},
        {"type": "StorageSystem", "name": "Good", "fields": {
          "_gameData": {"_dataVariables": ["Currency", "Power"]}, "onSaveEvents": ["Saved"]}},
        {"type": "StorageSystem", "name": "Bad", "fields": {
          "_gameData": {"_dataVariables": ["Currency", null, "Power", "Currency"]},
          "onSaveEvents": ["Saved", null], "fileName": "../data.pv"}}
      ]})"},
  });
  // The checks of each type run in turn; compare without their order.
  std::sort(faults.begin(), faults.end());
  std::vector<std::string> expected{
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one message, split over two lines
      "assets/save.json: $.assets[3]: _upgradeValues is empty: an upgrade needs at least its "
      "starting level",
      "assets/save.json: $.assets[4]: _currentLevel 2 is outside the table of 2 levels",
      "assets/save.json: $.assets[4]: _upgradeValues[1].price is negative (-5)",
      "assets/save.json: $.assets[4]: _currencyVariable is not set: no level can be bought",
      "assets/save.json: $.assets[7]: _gameData._dataVariables[1] is empty",
      "assets/save.json: $.assets[7]: _gameData._dataVariables[3]: 'Currency' is already listed "
      "at [0]; save names must be unique, so no save would be written",
      "assets/save.json: $.assets[7]: onSaveEvents[1] is empty",
      "assets/save.json: $.assets[7]: fileName: refused file name '../data.pv': a file name may "
      "not hold \"..\"",
  };
  // The expected texts are written in asset order, so they need the same sort. Comparing whole
  // vectors also fails on any additional fault, which is how Power, Single and Good are shown to
  // pass.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(faults, expected);
}

}  // namespace
