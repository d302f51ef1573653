#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "game/Scripts/Gameplay/UpgradeLevel.h"
#include "game/Systems/Core/ActionExtensions.h"
#include "game/Systems/Core/Events/SimpleEvent.h"
#include "game/Systems/Core/Log.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/Variable.h"

// An upgrade bought level by level with currency: a table of levels (value and price) and
// the index of the level reached. Its change notification is the inherited
// Variable::onValueChanged, fired after each purchase (and by the save when it restores the
// index).
//
// The table holds at least one level. The index only moves through Upgrade (one up, paid)
// and ResetValue (back to 0); CurrentLevelIndex writes it unchecked. Reads of the current or
// next level stay inside the table whatever the index holds, so a bad index or an empty
// table in the data never reads outside it.
template <class T>
class UpgradeSystem : public Orvane::Systems::Core::ReactiveVariables::Variable {
 public:
  using IntVariable = Orvane::Systems::Core::ReactiveVariables::IntVariable;
  using SimpleEvent = Orvane::Systems::Core::Events::SimpleEvent;

  T CurrentLevelValue() const {
    const UpgradeLevel<T>* level = LevelAt(_currentLevel);
    return level ? level->value : T{};
  }
  int32_t CurrentLevelPrice() const {
    const UpgradeLevel<T>* level = LevelAt(_currentLevel);
    return level ? level->price : 0;
  }
  // -1 at the top level, else the price of the next level.
  int32_t NextLevelPrice() const {
    if (MaxLevelReached()) return -1;
    const UpgradeLevel<T>* level = LevelAt(static_cast<int64_t>(_currentLevel) + 1);
    return level ? level->price : -1;
  }
  int32_t CurrentLevelIndex() const { return _currentLevel; }
  // Sets the index without any check or notification.
  void SetCurrentLevelIndex(int32_t index) { _currentLevel = index; }
  bool MaxLevelReached() const {
    return static_cast<int64_t>(_currentLevel) >= static_cast<int64_t>(_upgradeValues.size()) - 1;
  }
  int32_t LevelCount() const { return static_cast<int32_t>(_upgradeValues.size()); }

  // Buys the next level when the currency covers its price: pays it, fires onValueChanged
  // and asks for a save. At the top level, or without enough currency, nothing changes.
  void Upgrade() {
    if (MaxLevelReached()) return;
    if (!_currencyVariable) {
      Orvane::Systems::Utility::Log::Error("Upgrade system '" + name() +
                                           "' has no currency variable (_currencyVariable); nothing is bought");
      return;
    }
    ++_currentLevel;
    const int32_t price = CurrentLevelPrice();
    if (_currencyVariable->Value() >= price) {
      _currencyVariable->SetValue(_currencyVariable->Value() - price);
      Orvane::Systems::Utility::ActionExtensions::Fire(onValueChanged);
      if (_onSave) _onSave->Invoke();
    } else {
      --_currentLevel;
    }
  }

  // Back to the starting level, without notification.
  void ResetValue() override { _currentLevel = 0; }

  void VisitFields(engine::FieldVisitor& v) override {
    Variable::VisitFields(v);
    v.Field("_currencyVariable", _currencyVariable);
    v.Field("_currentLevel", _currentLevel);
    v.Field("_upgradeValues", _upgradeValues);
    v.Field("_onSave", _onSave);
  }

  // Set up in code (tests, tools); content sets the same fields through VisitFields.
  void SetUp(IntVariable* currency, std::vector<UpgradeLevel<T>> levels, SimpleEvent* onSave = nullptr) {
    _currencyVariable = currency;
    _upgradeValues = std::move(levels);
    _onSave = onSave;
  }
  const std::vector<UpgradeLevel<T>>& upgradeValues() const { return _upgradeValues; }
  IntVariable* currencyVariable() const { return _currencyVariable; }

 protected:
  UpgradeSystem() = default;

 private:
  // The level at `index` clamped into the table; null when the table is empty.
  const UpgradeLevel<T>* LevelAt(int64_t index) const {
    if (_upgradeValues.empty()) return nullptr;
    if (index < 0) index = 0;
    if (index >= static_cast<int64_t>(_upgradeValues.size())) index = static_cast<int64_t>(_upgradeValues.size()) - 1;
    return &_upgradeValues[static_cast<size_t>(index)];
  }

  IntVariable* _currencyVariable = nullptr;
  int32_t _currentLevel = 0;
  std::vector<UpgradeLevel<T>> _upgradeValues;
  SimpleEvent* _onSave = nullptr;
};
