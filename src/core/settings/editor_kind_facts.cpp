/*
 * Copies an indicator kind's list text and its parameter and colour labels from the catalogue into
 * plain strings. It also builds records that hold a kind's factory defaults.
 */
#include "core/settings/editor_kind_facts.h"

#include "core/indicators/indicator_catalogue.h"

namespace tickwise {

EditorKindFacts KindFacts(int kind) {
  EditorKindFacts facts;
  // Both an out-of-range kind and a kind the catalogue lacks return the empty facts.
  if (kind < 1 || kind > kEditorKindCount) return facts;
  const IndicatorInfo* info = FindIndicatorInfo(kind);
  if (!info) return facts;
  facts.list_text = std::string(info->list_text);
  for (std::size_t i = 0; i < facts.param_labels.size(); ++i)
    facts.param_labels[i] = std::string(info->param_labels[i]);
  for (std::size_t i = 0; i < facts.colour_labels.size(); ++i)
    facts.colour_labels[i] = std::string(info->colour_labels[i]);
  return facts;
}

TOscObj FactoryRecord(int kind) {
  TOscObj record;
  // Kind 0 is accepted here, unlike KindFacts; any other value outside 0..kIndicatorKindCount
  // gives a default-constructed record.
  if (kind >= 0 && kind <= kIndicatorKindCount)
    ApplyFactoryDefaults(record, static_cast<IndicatorKind>(kind));
  return record;
}

}  // namespace tickwise
