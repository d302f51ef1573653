/*
 * Writes the outcome of a flight and a note on what comes next. Both texts hang on the same
 * cleared flag, so title and note cannot disagree.
 */
#include "game/Scripts/UI/UILevelResultDisplay.h"

#include <cmath>

#include "engine/data/FieldVisitor.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Gameplay/LevelsManager.h"
#include "game/Systems/Core/EventBus/EventManager.h"
#include "game/Systems/Core/EventBus/GameEvents.h"
#include "game/Systems/Core/ReactiveVariables/FloatVariable.h"
#include "game/Systems/Utility/NumberFormat.h"

using Orvane::Systems::Utility::NumberFormat;
using Orvane::Thudder::Scripts::Events::EventManager;

void UILevelResultDisplay::OnEnable() {
  _subscriptions.Add<&UILevelResultDisplay::OnLevelEnded>(EventManager::Channel<LevelEnded_Event>(), this);
  UpdateText();
}

void UILevelResultDisplay::OnDisable() { _subscriptions.Clear(); }

void UILevelResultDisplay::UpdateText() {
  // A missing variable counts as no progress, so the title reads as a failed level at 0 percent.
  float progression = _progression ? _progression->Value() : 0.0f;
  bool cleared = progression >= LevelsManager::kAdvanceProgression;
  // The tiny addition makes up for float storage: 0.29f times 100 is about 28.9999992 and would
  // floor to 28 without it, while 0.949 still gives 94. Negative progress shows as 0.
  double percent = std::floor(std::fmax(0.0, static_cast<double>(progression) * 100 + 1e-6));
  SetText(cleared ? _clearedText : NumberFormat::Composite(_closeText, percent, true));
  engine::Text* note = _note.get();
  if (!note) return;
  // With three levels, index 2 or above is the last. The empty test matters because size minus one
  // would be -1 there, and index 0 would pass as last.
  bool last = _levelsManager && !_levelsManager->levels().empty() &&
              _levelsManager->CurrentLevelIndex() >= static_cast<int32_t>(_levelsManager->levels().size()) - 1;
  note->setText(cleared ? (last ? _lastLevelNote : std::string()) : _retryNote);
}

void UILevelResultDisplay::VisitFields(engine::FieldVisitor& v) {
  v.Field("_progression", _progression);
  v.Field("_levelsManager", _levelsManager);
  v.Field("_note", _note);
  v.Field("_clearedText", _clearedText);
  v.Field("_closeText", _closeText);
  v.Field("_lastLevelNote", _lastLevelNote);
  v.Field("_retryNote", _retryNote);
}

ENGINE_REGISTER_TYPE(UILevelResultDisplay)
