#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "game/Systems/Core/ReactiveVariables/IntVariable.h"
#include "game/Systems/Core/ReactiveVariables/Variable.h"

// The variables that make up the game save, and the save text they give.
//
// The text is one JSON object without white space: one string member per listed variable,
// in list order, named after the variable asset. An upgrade system's member holds its level
// index as a decimal integer ("2"); any other variable's member holds the JSON of its
// stored fields ({"defaultValue":0,"val":150} for an integer variable). Strings escape the
// quotation mark, backslash, backspace, form feed, line feed, carriage return and tab as
// \" \\ \b \f \n \r \t, and every other character outside 32..126 as \u with four
// lower-case hexadecimal digits per 16-bit code unit.
class StoredGameData {
 public:
  using Variable = Orvane::Systems::Core::ReactiveVariables::Variable;
  using IntVariable = Orvane::Systems::Core::ReactiveVariables::IntVariable;

  // The save text, or nothing when two listed variables share a name (an error is logged
  // and no file may be written). Logs "Added data [key - value]" for every entry.
  std::optional<std::string> Save() const;
  // Applies a save text. Text that is not a JSON object with members logs "No data found.
  // Data system continues" and changes nothing. Listed variables without a member keep their
  // value; members without a listed variable are ignored (a member whose name differs from a
  // listed one only in letter case is read for it, with a warning). An upgrade system takes
  // its level index (clamped into its table, with a warning) and fires its onValueChanged;
  // any other variable has its stored fields overwritten member by member, and an integer
  // variable then fires its change notification (a negative value of one in _neverNegative
  // is read as 0 first, with a warning). Other variables are updated silently.
  // A value in another form than the game writes but of plain meaning (a JSON number where
  // the file keeps a text, "5000" for the number 5000, "3.0" for the level index 3, the
  // fields as an object instead of their text) is read as meant, with one warning.
  // Returns why the file must be kept: the text is not JSON or not a JSON object (where it
  // fails and what was expected there), or some entry was not taken as it stands (a value
  // that could not be read, a field that names nothing, an index or a count out of range).
  // Nothing when every entry was read, and for an empty text or an empty object, which hold
  // nothing to keep.
  std::optional<std::string> Load(std::string_view text);
  // ResetValue() on every listed variable, in order.
  void Reset();

  std::vector<Variable*>& dataVariables() { return _dataVariables; }
  const std::vector<Variable*>& dataVariables() const { return _dataVariables; }

  // The saved integers that count (a level index, a currency), where a negative value means
  // nothing.
  std::vector<IntVariable*>& neverNegative() { return _neverNegative; }
  const std::vector<IntVariable*>& neverNegative() const { return _neverNegative; }

  void VisitFields(engine::FieldVisitor& v) {
    v.Field("_dataVariables", _dataVariables);
    v.Field("_neverNegative", _neverNegative);
  }

  // A JSON string literal with the escapes above (the quotation marks included).
  static void AppendJsonString(std::string& out, std::string_view text);

 private:
  // A negative value of a listed count becomes 0, with a warning; why, or nothing.
  std::optional<std::string> RaiseNegative(IntVariable& variable) const;

  std::vector<Variable*> _dataVariables;
  std::vector<IntVariable*> _neverNegative;
};
