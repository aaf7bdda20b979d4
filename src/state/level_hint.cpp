/*
 * Exposes the hint's text to level data by field name.
 */
#include "state/level_hint.h"

void LevelHint::describe(kb::TypeBuilder<LevelHint>& t) { t.field("text", &LevelHint::text); }
