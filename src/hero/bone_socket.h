#pragma once
// BoneSocket: carries its object over to a bone of the character's skeleton when it is created,
// keeping its local pose as an offset from that bone. Weapon models use it to sit in a hand or on
// the back: templates cannot name bones that the skeleton builds only at run time.
#include <string>

#include "engine/core/component.h"

namespace kb {
template <class T>
class TypeBuilder;
}

class BoneSocket : public kb::Behaviour {
 public:
  std::string bone;  // the bone's name in the rig ("hand_R", "chest", ...)

  // Runs after the skeleton above has built its bones (creation runs parents first). An unknown
  // bone name leaves the object where it is and logs one line.
  void onCreate() override;

  static void describe(kb::TypeBuilder<BoneSocket>& t);
};
