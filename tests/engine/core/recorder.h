/*
 * Collects behaviour hooks as text lines, so that a test can compare their order across objects
 * with one string. A Recorder writes its label and the hook name to the Journal it points to,
 * which the test owns and must keep alive as long as hooks can fire.
 */
#pragma once
// A behaviour that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace kbtest {

struct Journal {
  std::vector<std::string> lines;
  void add(const std::string& s) { lines.push_back(s); }
  std::string joined() const {
    std::string out;
    for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
};

class Recorder : public kb::Behaviour {
 public:
  Journal* journal = nullptr;
  std::string label;
  bool recordFrames = false;

  void log(const char* hook) {
    if (journal) journal->add(label + "." + hook);
  }
  void onCreate() override { log("create"); }
  void onEnable() override { log("enable"); }
  void onStart() override { log("start"); }
  void update() override {
    if (recordFrames) log("update");
  }
  void fixedUpdate() override {
    if (recordFrames) log("fixed");
  }
  void lateUpdate() override {
    if (recordFrames) log("late");
  }
  void onDisable() override { log("disable"); }
  void onDestroy() override { log("destroy"); }
};

inline Recorder& addRecorder(kb::SceneObject& o, Journal& j, const std::string& label) {
  auto& r = o.addComponent<Recorder>();
  // Set after addComponent(), so hooks fired by adding to a live object find no journal and go
  // unrecorded.
  r.journal = &j;
  r.label = label;
  return r;
}

}  // namespace kbtest
