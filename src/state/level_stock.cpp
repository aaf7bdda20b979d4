/*
 * Looks the hero up by object name once, at creation, and writes only stocks of zero or more, so 0
 * empties a stock while -1 leaves it alone.
 */
#include "state/level_stock.h"

#include "state/hero_fields.h"

void LevelStock::describe(kb::TypeBuilder<LevelStock>& t) {
  t.field("arrows", &LevelStock::arrows).field("surrikens", &LevelStock::surrikens);
}

void LevelStock::onCreate() {
  kb::SceneObject* hero = world().find("Ninja");
  if (!hero) return;
  if (arrows >= 0) setHeroStock(*hero, "maxArrowContains", arrows);
  if (surrikens >= 0) setHeroStock(*hero, "maxSurrikenContains", surrikens);
}
