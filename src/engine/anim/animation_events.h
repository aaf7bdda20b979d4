#pragma once
// AnimationEvents: the table of operations that clip events may call, by name. A game class binds
// its operations once (usually where its module registers its types):
//
//   AnimationEvents::instance().bind("showNextCutSceneText", &CutSceneController::showNextCutSceneText);
//
// When playback passes an event, every active, enabled behaviour of the animated object that has
// an operation of that name is called with the event's argument (an int event may call a float
// operation). An event that finds no receiver is logged once per name.
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

namespace kb {

class AnimationEvents {
 public:
  static AnimationEvents& instance();

  template <class T>
  void bind(const std::string& name, void (T::*fn)()) {
    add(name, [fn](Behaviour& b, const AnimationEventArg&) {
      T* t = dynamic_cast<T*>(&b);
      if (t) (t->*fn)();
      return t != nullptr;
    });
  }
  template <class T>
  void bind(const std::string& name, void (T::*fn)(int)) {
    add(name, [fn](Behaviour& b, const AnimationEventArg& a) {
      T* t = dynamic_cast<T*>(&b);
      if (t) (t->*fn)(a.kind == AnimationEventArg::Kind::Float ? static_cast<int>(a.floatValue) : a.intValue);
      return t != nullptr;
    });
  }
  template <class T>
  void bind(const std::string& name, void (T::*fn)(float)) {
    add(name, [fn](Behaviour& b, const AnimationEventArg& a) {
      T* t = dynamic_cast<T*>(&b);
      if (t) (t->*fn)(a.kind == AnimationEventArg::Kind::Int ? static_cast<float>(a.intValue) : a.floatValue);
      return t != nullptr;
    });
  }
  template <class T>
  void bind(const std::string& name, void (T::*fn)(const std::string&)) {
    add(name, [fn](Behaviour& b, const AnimationEventArg& a) {
      T* t = dynamic_cast<T*>(&b);
      if (t) (t->*fn)(a.stringValue);
      return t != nullptr;
    });
  }
  template <class T>
  void bind(const std::string& name, void (T::*fn)(std::string)) {
    add(name, [fn](Behaviour& b, const AnimationEventArg& a) {
      T* t = dynamic_cast<T*>(&b);
      if (t) (t->*fn)(a.stringValue);
      return t != nullptr;
    });
  }

  // Calls the event's operation on the object's behaviours; returns how many received it.
  int dispatch(SceneObject& object, const AnimationEvent& event);
  bool isBound(const std::string& name) const { return handlers_.count(name) != 0; }

 private:
  using Handler = std::function<bool(Behaviour&, const AnimationEventArg&)>;
  void add(const std::string& name, Handler h) { handlers_[name].push_back(std::move(h)); }
  std::unordered_map<std::string, std::vector<Handler>> handlers_;
  std::set<std::string> warned_;
};

}  // namespace kb
