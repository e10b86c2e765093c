// What the settings editor needs to know of each indicator kind, read from the indicator
// catalogue. This is the editor's only door to the catalogue, so that a change of the catalogue's
// shape touches one file.
#pragma once

#include <array>
#include <string>

#include "core/indicators/osc_obj.h"

namespace tickwise {

inline constexpr int kEditorKindCount = kIndicatorKindCount;  // kinds 1..30 in the editor's list

struct EditorKindFacts {
  std::string list_text;                     // the editor's indicator list text
  std::array<std::string, 4> param_labels;   // "" where the parameter is not used
  std::array<std::string, 3> colour_labels;  // "" where the colour row is not used
};

// Facts of `kind` (1..30); empty texts for any other kind.
EditorKindFacts KindFacts(int kind);
// A record of `kind` (0..30) with its factory settings.
TOscObj FactoryRecord(int kind);

}  // namespace tickwise
