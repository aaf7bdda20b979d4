/*
 * Turns the JSON text of an animation state machine into an AnimatorController, and holds the
 * lookups and blend-weight arithmetic that the animator uses on the result.
 * AnimatorController::parse hands the document to a one-shot ControllerParser, which reads
 * parameters first and layers second, because trees, speeds and conditions turn parameter names
 * into indices as they are read. State names in transitions are turned into indices only once a
 * layer's states are all known. What comes out refers to parameters, states and transitions by
 * position, so reordering those vectors afterwards breaks the links.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/json_reader.h"
#include "engine/core/asset.h"

namespace kb {

// Returns a reference, so an untagged state needs a string that outlives the call; the static one
// serves. For a parsed state that has a "tag" key this is that tag, since readState pushes it
// before the "tags" list.
const std::string& AnimatorState::tag() const {
  static const std::string none;
  return tags.empty() ? none : tags.front();
}

// Compares full names only, unlike AnimatorState::isName, so a state "Fall" in group "Air" is
// found as "Air.Fall" and not as "Fall". Gives -1 when nothing matches; callers must test for that
// before indexing.
int AnimatorLayer::findState(std::string_view fullName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].fullName == fullName) return static_cast<int>(i);
  return -1;
}

// The index returned is what conditions, trees and speedParameter store. With duplicates the first
// would win, but readParameter refuses a repeated name.
int AnimatorController::findParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Lists clips in order of first use, going through layers, then states, then tree children. Null
// clips are skipped, so states without motion add nothing.
std::vector<const AnimationClip*> AnimatorController::clips() const {
  std::vector<const AnimationClip*> out;
  auto add = [&](const AnimationClip* c) {
    if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  for (const AnimatorLayer& l : layers)
    for (const AnimatorState& s : l.states) {
      add(s.clip);
      if (s.tree)
        for (const BlendChild& c : s.tree->children) add(c.clip);
    }
  return out;
}

void BlendTree::weights(float x, float y, float* out) const {
  // `out` holds kMaxChildren weights; a tree built in code past the cap blends its first children.
  const std::size_t n = std::min(children.size(), kMaxChildren);
  // Every slot is cleared first because the 1D branches write only the one or two weights that
  // matter.
  for (std::size_t i = 0; i < n; ++i) out[i] = 0.0f;
  if (n == 0) return;
  if (n == 1) {
    out[0] = 1.0f;
    return;
  }
  // Relies on children being sorted by threshold, which readTree does. Outside the range the end
  // child takes full weight, so nothing is extrapolated.
  if (dimensions == 1) {
    if (x <= children.front().threshold) {
      out[0] = 1.0f;
      return;
    }
    // Indexes with n - 1 rather than back(), since a list past the cap has its last usable child
    // at n - 1.
    if (x >= children[n - 1].threshold) {
      out[n - 1] = 1.0f;
      return;
    }
    // Finds the pair around x and splits the weight linearly. With thresholds 0, 2 and 6 and x =
    // 3, the pair is 2 and 6, t = (3 - 2) / 4 = 0.25, and the weights are 0, 0.75 and 0.25.
    for (std::size_t i = 0; i + 1 < n; ++i) {
      const float a = children[i].threshold, b = children[i + 1].threshold;
      if (x >= a && x <= b) {
        // The b > a test keeps equal thresholds from dividing by zero. With thresholds 0, 2, 2, 4
        // and x = 2, the pair (0, 2) matches first and the first of the twins gets all the weight.
        const float t = b > a ? (x - a) / (b - a) : 0.0f;
        out[i] = 1.0f - t;
        out[i + 1] = t;
        return;
      }
    }
    return;
  }
  // 2D: gradient-band interpolation over the children's positions. Each child's weight is the
  // smallest of its influences against every other child; exact at every child's position.
  const glm::vec2 p(x, y);
  float total = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 pi = children[i].position;
    float w = 1.0f;
    // The weight is a running minimum and can only fall, so the loop stops once it reaches zero.
    for (std::size_t j = 0; j < n && w > 0.0f; ++j) {
      if (i == j) continue;
      const glm::vec2 d = children[j].position - pi;
      const float len2 = glm::dot(d, d);
      // Children at the same position ignore each other instead of dividing by zero. Both get the
      // same raw weight and share it after the normalization below.
      if (len2 <= 1e-12f) continue;
      // Projects p onto the line from child i to child j: 1 at child i, 0 at child j or beyond.
      // For children at (0,0) and (2,0) with p = (0.5,0), the first gets 1 - 1/4 = 0.75 and the
      // second 1 - 3/4 = 0.25.
      w = std::min(w, std::clamp(1.0f - glm::dot(p - pi, d) / len2, 0.0f, 1.0f));
    }
    out[i] = w;
    total += w;
  }
  if (total <= 1e-6f) {
    // Outside the hull: fall back to the nearest child.
    std::size_t best = 0;
    float bestD = 1e30f;
    for (std::size_t i = 0; i < n; ++i) {
      const glm::vec2 d = children[i].position - p;
      // The strict comparison gives a tie to the earlier child.
      if (glm::dot(d, d) < bestD) bestD = glm::dot(d, d), best = i;
    }
    out[best] = 1.0f;
    return;
  }
  // The raw minima need not add up to 1. Children at (0,0), (1,0) and (0,1) with p = (0.5,0.5)
  // each get 0.5, a total of 1.5, so each ends at one third.
  for (std::size_t i = 0; i < n; ++i) out[i] /= total;
}

namespace {

using anim::JsonReader;
using Json = JsonReader::Json;

// A transition whose destination is still a name, because it may point to a state that comes later
// in the file. The path is kept so that an unknown name can be reported at its place in the
// document when readLayer resolves it.
struct PendingTransition {
  AnimatorTransition t;
  std::string to;
  std::string path;
};

// Builds one controller and gives it away at the end of run, so an instance serves one document.
// The code after each r_.fail call counts on it not returning: parameter() indexes with the
// checked value, and readState dereferences the checked clip. Paths are passed down through every
// reader only to place such errors.
class ControllerParser {
 public:
  ControllerParser(const std::string& file, AssetLibrary& assets) : r_(file), assets_(assets) {}

  std::unique_ptr<AnimatorController> run(const Json& doc) {
    r_.onlyKeys(doc, "", {"parameters", "layers"});
    c_ = std::make_unique<AnimatorController>();
    // Parameters must be complete before any layer is read, since layers look them up through
    // findParameter and keep the index.
    const Json& params = r_.array(r_.member(doc, "", "parameters"), "parameters");
    for (std::size_t i = 0; i < params.size(); ++i) readParameter(params[i], JsonReader::index("parameters", i));
    const Json& layers = r_.array(r_.member(doc, "", "layers"), "layers");
    if (layers.empty()) r_.fail("layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) readLayer(layers[i], JsonReader::index("layers", i));
    return std::move(c_);
  }

 private:
  // Reads the type before the default, because the type decides how the default is read and
  // stored.
  void readParameter(const Json& p, const std::string& path) {
    r_.onlyKeys(p, path, {"name", "type", "default"});
    AnimatorParameter ap;
    ap.name = r_.string(r_.member(p, path, "name"), JsonReader::join(path, "name"));
    if (c_->findParameter(ap.name) >= 0)
      r_.fail(JsonReader::join(path, "name"), "duplicate parameter '" + ap.name + "'");
    const std::string type = r_.string(r_.member(p, path, "type"), JsonReader::join(path, "type"));
    if (type == "float")
      ap.type = AnimatorParameterType::Float;
    else if (type == "int")
      ap.type = AnimatorParameterType::Int;
    else if (type == "bool")
      ap.type = AnimatorParameterType::Bool;
    else if (type == "trigger")
      ap.type = AnimatorParameterType::Trigger;
    else
      r_.fail(JsonReader::join(path, "type"), "expected float, int, bool or trigger, got '" + type + "'");
    // All defaults end up in one float: true becomes 1, an integer 3 becomes 3.0. Without the key
    // the default stays 0, which is false or an unset trigger.
    if (auto* d = r_.optional(p, "default")) {
      const std::string dp = JsonReader::join(path, "default");
      if (ap.type == AnimatorParameterType::Bool || ap.type == AnimatorParameterType::Trigger)
        ap.defaultValue = r_.boolean(*d, dp) ? 1.0f : 0.0f;
      else if (ap.type == AnimatorParameterType::Int)
        ap.defaultValue = static_cast<float>(r_.integer(*d, dp));
      else
        ap.defaultValue = r_.number(*d, dp);
    }
    c_->parameters.push_back(std::move(ap));
  }

  // Resolves a parameter name to its index and fails on unknown names, so callers can index
  // without checking. Tree axes and speedParameter pass floatOnly; conditions accept every type
  // and check the operator themselves.
  int parameter(const Json& v, const std::string& path, bool floatOnly) {
    const std::string name = r_.string(v, path);
    const int i = c_->findParameter(name);
    if (i < 0) r_.fail(path, "unknown parameter '" + name + "'");
    if (floatOnly && c_->parameters[static_cast<std::size_t>(i)].type != AnimatorParameterType::Float)
      r_.fail(path, "parameter '" + name + "' is not a float");
    return i;
  }

  // A playback rate: time is divided by it, so it must be finite and well away from zero.
  float speed(const Json& v, const std::string& path) {
    const float s = r_.number(v, path);
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too. Negative rates are allowed and play backwards.
    if (!(std::fabs(s) >= 0.01f && std::fabs(s) <= 100.0f))
      r_.fail(path, "must be from 0.01 to 100 (or -0.01 to -100)");
    return s;
  }

  // Both a load error and a null result end in a failure that carries the path in the document, so
  // callers get a usable pointer. The controller keeps it as a plain pointer and never frees the
  // clip.
  const AnimationClip* clip(const Json& v, const std::string& path) {
    const std::string name = r_.string(v, path);
    const AnimationClip* c = nullptr;
    try {
      c = assets_.get<AnimationClip>(name);
    } catch (const DataError& e) {
      r_.fail(path, std::string("clip '") + name + "' does not load: " + e.what());
    }
    if (!c) r_.fail(path, "no clip named '" + name + "'");
    return c;
  }

  // Works in two passes: states and transitions are read first with destinations as names, then
  // the names are resolved against the finished state list. This lets a transition point forward,
  // or into another group.
  void readLayer(const Json& l, const std::string& path) {
    r_.onlyKeys(l, path, {"name", "weight", "ik", "mask", "default", "states", "anyState"});
    AnimatorLayer layer;
    layer.name = r_.string(r_.member(l, path, "name"), JsonReader::join(path, "name"));
    if (auto* v = r_.optional(l, "weight")) layer.defaultWeight = r_.number(*v, JsonReader::join(path, "weight"));
    if (auto* v = r_.optional(l, "ik")) layer.ikPass = r_.boolean(*v, JsonReader::join(path, "ik"));
    if (auto* v = r_.optional(l, "mask")) {
      const std::string mp = JsonReader::join(path, "mask");
      r_.array(*v, mp);
      for (std::size_t i = 0; i < v->size(); ++i) layer.mask.push_back(r_.string((*v)[i], JsonReader::index(mp, i)));
    }
    // The list is shared between layers, but its indices count within one layer, so leftovers from
    // the previous layer must go.
    pending_.clear();
    const Json& states = r_.array(r_.member(l, path, "states"), JsonReader::join(path, "states"));
    readStates(layer, states, JsonReader::join(path, "states"), "");
    if (layer.states.empty()) r_.fail(JsonReader::join(path, "states"), "a layer needs at least one state");
    if (auto* v = r_.optional(l, "anyState")) {
      const std::string ap = JsonReader::join(path, "anyState");
      r_.array(*v, ap);
      for (std::size_t i = 0; i < v->size(); ++i) readTransition((*v)[i], JsonReader::index(ap, i), -1);
    }
    // The name must be the full one, groups included. Without this key defaultState stays 0, the
    // first state met when groups are read in place.
    if (auto* v = r_.optional(l, "default")) {
      const std::string name = r_.string(*v, JsonReader::join(path, "default"));
      layer.defaultState = layer.findState(name);
      if (layer.defaultState < 0) r_.fail(JsonReader::join(path, "default"), "no state named '" + name + "'");
    }
    // Transitions join the layer in the order they were read, and each state's list and the
    // any-state list keep that order. pickTransition takes the first that fits, so order in the
    // file is priority.
    for (PendingTransition& p : pending_) {
      p.t.to = layer.findState(p.to);
      if (p.t.to < 0) r_.fail(JsonReader::join(p.path, "to"), "no state named '" + p.to + "'");
      const int index = static_cast<int>(layer.transitions.size());
      if (p.t.from < 0)
        layer.anyState.push_back(index);
      else
        layer.states[static_cast<std::size_t>(p.t.from)].transitions.push_back(index);
      // Moved last, because p.t.from and the index are needed above to file the transition under
      // its source.
      layer.transitions.push_back(std::move(p.t));
    }
    c_->layers.push_back(std::move(layer));
  }

  // Flattens nested groups into the layer's single state list by recursion; a group leaves no
  // entry of its own, only a prefix. State "Fall" in group "Air" inside group "Move" becomes
  // "Move.Air.Fall", and transitions must use that name.
  void readStates(AnimatorLayer& layer, const Json& list, const std::string& path, const std::string& prefix) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string p = JsonReader::index(path, i);
      const Json& s = list[i];
      if (r_.optional(s, "group")) {
        r_.onlyKeys(s, p, {"group", "states"});
        const std::string g = r_.string(s["group"], JsonReader::join(p, "group"));
        if (g.empty()) r_.fail(JsonReader::join(p, "group"), "empty group name");
        const Json& inner = r_.array(r_.member(s, p, "states"), JsonReader::join(p, "states"));
        readStates(layer, inner, JsonReader::join(p, "states"), prefix + g + ".");
        continue;
      }
      readState(layer, s, p, prefix);
    }
  }

  void readState(AnimatorLayer& layer, const Json& s, const std::string& p, const std::string& prefix) {
    r_.onlyKeys(s, p, {"name", "tag", "tags", "clip", "tree", "speed", "speedParameter", "loop", "transitions"});
    AnimatorState st;
    st.name = r_.string(r_.member(s, p, "name"), JsonReader::join(p, "name"));
    if (st.name.empty()) r_.fail(JsonReader::join(p, "name"), "empty state name");
    st.fullName = prefix + st.name;
    // Only full names must differ, so two groups may each have a state with the same own name.
    if (layer.findState(st.fullName) >= 0)
      r_.fail(JsonReader::join(p, "name"), "duplicate state '" + st.fullName + "'");
    if (auto* v = r_.optional(s, "tag")) st.tags.push_back(r_.string(*v, JsonReader::join(p, "tag")));
    if (auto* v = r_.optional(s, "tags")) {
      const std::string tp = JsonReader::join(p, "tags");
      r_.array(*v, tp);
      for (std::size_t i = 0; i < v->size(); ++i) st.tags.push_back(r_.string((*v)[i], JsonReader::index(tp, i)));
    }
    // The loop flag falls back in steps: false without motion, the clip's own flag with a clip,
    // true with a tree. An explicit "loop" key, read after these, overrides them all.
    bool defaultLoop = false;
    if (auto* v = r_.optional(s, "clip")) {
      st.clip = clip(*v, JsonReader::join(p, "clip"));
      defaultLoop = st.clip->loop;
    }
    if (auto* v = r_.optional(s, "tree")) {
      if (st.clip) r_.fail(JsonReader::join(p, "tree"), "a state has a clip or a tree, not both");
      st.tree = readTree(*v, JsonReader::join(p, "tree"));
      defaultLoop = true;
    }
    st.loop = defaultLoop;
    if (auto* v = r_.optional(s, "loop")) st.loop = r_.boolean(*v, JsonReader::join(p, "loop"));
    if (auto* v = r_.optional(s, "speed")) st.speed = speed(*v, JsonReader::join(p, "speed"));
    if (auto* v = r_.optional(s, "speedParameter"))
      st.speedParameter = parameter(*v, JsonReader::join(p, "speedParameter"), true);
    // The position this state is about to take, which its transitions record as their source. It
    // stays valid because states are only appended.
    const int index = static_cast<int>(layer.states.size());
    layer.states.push_back(std::move(st));
    if (auto* v = r_.optional(s, "transitions")) {
      const std::string tp = JsonReader::join(p, "transitions");
      r_.array(*v, tp);
      for (std::size_t i = 0; i < v->size(); ++i) readTransition((*v)[i], JsonReader::index(tp, i), index);
    }
  }

  // The type decides which keys are required: one parameter and thresholds for 1d, two parameters
  // and positions for 2d. A 1d tree leaves parameterY at -1, which the animator reads as a value
  // of 0.
  std::unique_ptr<BlendTree> readTree(const Json& t, const std::string& p) {
    r_.onlyKeys(t, p, {"type", "parameter", "parameters", "children"});
    auto tree = std::make_unique<BlendTree>();
    const std::string type = r_.string(r_.member(t, p, "type"), JsonReader::join(p, "type"));
    if (type == "1d") {
      tree->dimensions = 1;
      tree->parameterX = parameter(r_.member(t, p, "parameter"), JsonReader::join(p, "parameter"), true);
    } else if (type == "2d") {
      tree->dimensions = 2;
      const std::string pp = JsonReader::join(p, "parameters");
      const Json& ps = r_.array(r_.member(t, p, "parameters"), pp);
      if (ps.size() != 2) r_.fail(pp, "a 2d tree needs two parameters");
      tree->parameterX = parameter(ps[0], JsonReader::index(pp, 0), true);
      tree->parameterY = parameter(ps[1], JsonReader::index(pp, 1), true);
    } else {
      r_.fail(JsonReader::join(p, "type"), "expected 1d or 2d, got '" + type + "'");
    }
    const std::string cp = JsonReader::join(p, "children");
    const Json& children = r_.array(r_.member(t, p, "children"), cp);
    if (children.empty()) r_.fail(cp, "a tree needs at least one child");
    if (children.size() > BlendTree::kMaxChildren)
      r_.fail(cp, "a tree has at most " + std::to_string(BlendTree::kMaxChildren) + " children, got " +
                      std::to_string(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
      const std::string ip = JsonReader::index(cp, i);
      const Json& c = children[i];
      r_.onlyKeys(c, ip, {"clip", "threshold", "position", "speed"});
      BlendChild bc;
      bc.clip = clip(r_.member(c, ip, "clip"), JsonReader::join(ip, "clip"));
      if (tree->dimensions == 1)
        bc.threshold = r_.number(r_.member(c, ip, "threshold"), JsonReader::join(ip, "threshold"));
      else
        bc.position = r_.vec2(r_.member(c, ip, "position"), JsonReader::join(ip, "position"));
      if (auto* v = r_.optional(c, "speed")) bc.speed = speed(*v, JsonReader::join(ip, "speed"));
      tree->children.push_back(bc);
    }
    // BlendTree::weights needs ascending thresholds for its range tests. The stable sort keeps
    // children with equal thresholds in file order, so which of them wins is predictable.
    if (tree->dimensions == 1)
      std::stable_sort(tree->children.begin(), tree->children.end(),
                       [](const BlendChild& a, const BlendChild& b) { return a.threshold < b.threshold; });
    return tree;
  }

  // Queues the transition in pending_ instead of adding it to the layer, as its destination may
  // not exist yet. A `from` of -1 marks an any-state transition.
  void readTransition(const Json& t, const std::string& p, int from) {
    r_.onlyKeys(t, p, {"to", "conditions", "exitTime", "duration", "offset", "interruptible", "toSelf"});
    PendingTransition pt;
    pt.path = p;
    pt.t.from = from;
    pt.to = r_.string(r_.member(t, p, "to"), JsonReader::join(p, "to"));
    if (auto* v = r_.optional(t, "exitTime")) {
      pt.t.hasExitTime = true;
      pt.t.exitTime = r_.number(*v, JsonReader::join(p, "exitTime"));
      if (pt.t.exitTime < 0.0f) r_.fail(JsonReader::join(p, "exitTime"), "must not be negative");
      // Animator::pickTransition tests only the conditions of any-state transitions, so an exit
      // time there would have no effect.
      if (from < 0) r_.fail(JsonReader::join(p, "exitTime"), "any-state transitions have no exit time");
    }
    if (auto* v = r_.optional(t, "duration")) pt.t.duration = r_.number(*v, JsonReader::join(p, "duration"));
    if (pt.t.duration < 0.0f) r_.fail(JsonReader::join(p, "duration"), "must not be negative");
    if (auto* v = r_.optional(t, "offset")) pt.t.offset = r_.number(*v, JsonReader::join(p, "offset"));
    if (auto* v = r_.optional(t, "interruptible"))
      pt.t.interruptible = r_.boolean(*v, JsonReader::join(p, "interruptible"));
    if (auto* v = r_.optional(t, "toSelf")) pt.t.canTransitionToSelf = r_.boolean(*v, JsonReader::join(p, "toSelf"));
    if (auto* v = r_.optional(t, "conditions")) {
      const std::string cp = JsonReader::join(p, "conditions");
      r_.array(*v, cp);
      for (std::size_t i = 0; i < v->size(); ++i)
        pt.t.conditions.push_back(readCondition((*v)[i], JsonReader::index(cp, i)));
    }
    // An empty condition list counts as fulfilled, so a transition with neither would fire at the
    // first chance.
    if (pt.t.conditions.empty() && !pt.t.hasExitTime) r_.fail(p, "a transition needs conditions or an exit time");
    pending_.push_back(std::move(pt));
  }

  // Matches the operator to the parameter type here, so that Animator::conditionsHold can compare
  // plain floats without knowing the type.
  AnimatorCondition readCondition(const Json& c, const std::string& p) {
    r_.onlyKeys(c, p, {"parameter", "op", "value"});
    AnimatorCondition out;
    out.parameter = parameter(r_.member(c, p, "parameter"), JsonReader::join(p, "parameter"), false);
    const AnimatorParameterType type = c_->parameters[static_cast<std::size_t>(out.parameter)].type;
    const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    // A bool or trigger may leave out the operator and is then tested for being set. A number has
    // no default, and the empty string runs into the failure below.
    std::string op = flag ? "if" : "";
    if (auto* v = r_.optional(c, "op")) op = r_.string(*v, JsonReader::join(p, "op"));
    const std::string opPath = JsonReader::join(p, "op");
    if (op == "if")
      out.op = ConditionOp::If;
    else if (op == "ifNot")
      out.op = ConditionOp::IfNot;
    else if (op == "greater")
      out.op = ConditionOp::Greater;
    else if (op == "less")
      out.op = ConditionOp::Less;
    else if (op == "equals")
      out.op = ConditionOp::Equals;
    else if (op == "notEqual")
      out.op = ConditionOp::NotEqual;
    else
      r_.fail(opPath, "expected if, ifNot, greater, less, equals or notEqual, got '" + op + "'");
    const bool isFlagOp = out.op == ConditionOp::If || out.op == ConditionOp::IfNot;
    // Flags take only if and ifNot, numbers only the comparisons: "greater" on a bool and "if" on
    // an int both fail here.
    if (flag != isFlagOp)
      r_.fail(opPath, "'" + op + "' does not apply to a " + (flag ? "bool or trigger" : "number") + " parameter");
    if (type == AnimatorParameterType::Trigger && out.op == ConditionOp::IfNot)
      r_.fail(opPath, "a trigger can only be tested with 'if'");
    if (type == AnimatorParameterType::Float && (out.op == ConditionOp::Equals || out.op == ConditionOp::NotEqual))
      r_.fail(opPath, "floats are compared with greater or less only");
    // Numbers must come with a value. For an int it is read as an integer, so 2.5 is not a usable
    // threshold there.
    if (!isFlagOp) {
      const Json& v = r_.member(c, p, "value");
      out.threshold = type == AnimatorParameterType::Int
                          ? static_cast<float>(r_.integer(v, JsonReader::join(p, "value")))
                          : r_.number(v, JsonReader::join(p, "value"));
    }
    return out;
  }

  JsonReader r_;
  // Held by reference, so the library must outlive the parser.
  AssetLibrary& assets_;
  std::unique_ptr<AnimatorController> c_;
  // Transitions of the layer being read, waiting for their destinations to be resolved.
  std::vector<PendingTransition> pending_;
};

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::parse(const std::string& text, const std::string& file,
                                                              AssetLibrary& assets) {
  // The parser walks references into this document, so it must stay alive until run returns.
  const Json doc = JsonReader::parseText(text, file);
  return ControllerParser(file, assets).run(doc);
}

}  // namespace kb
