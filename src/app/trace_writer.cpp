#include "app/trace_writer.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace app {

TraceWriter::TraceWriter(kb::World& world, std::ostream& out) : kb::FrameSystem(1000), world_(world), out_(out) {
  kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& f) { event(ev, f); });
  logSink_ = kb::Log::instance().addSink([this](const std::string& line) { event("log", {{"text", line}}); });
}

TraceWriter::~TraceWriter() {
  kb::Trace::setSink(nullptr);
  kb::Log::instance().removeSink(logSink_);
  out_.flush();
}

std::string TraceWriter::valueJson(const kb::FieldValue& v) const {
  if (auto* b = v.as<bool>()) return *b ? "true" : "false";
  if (auto* i = v.as<int>()) return std::to_string(*i);
  if (auto* f = v.as<float>()) return nlohmann::json(*f).dump();
  if (auto* s = v.as<std::string>()) return nlohmann::json(*s).dump();
  return "null";
}

void TraceWriter::event(const std::string& ev, const std::vector<kb::TraceField>& fields) {
  char head[96];
  std::snprintf(head, sizeof head, "{\"t\":%.4f,\"f\":%lld,\"ev\":", world_.time(),
                static_cast<long long>(world_.frameCount()));
  std::string line = head;
  line += nlohmann::json(ev).dump();
  for (const auto& f : fields) line += "," + nlohmann::json(f.key).dump() + ":" + valueJson(f.value);
  line += "}\n";
  out_ << line;
}

void TraceWriter::watch(std::string name, std::function<kb::FieldValue()> read) {
  watches_.push_back({std::move(name), std::move(read), {}, false});
}

void TraceWriter::watchComponentField(std::string name, std::string typeName, std::string field) {
  watch(std::move(name), [this, typeName = std::move(typeName), field = std::move(field)]() -> kb::FieldValue {
    const kb::TypeRegistry& reg = kb::TypeRegistry::instance();
    const kb::TypeInfo* type = reg.find(typeName);
    if (!type) return {};
    const kb::FieldInfo* f = type->field(field);
    if (!f) return {};
    for (auto& o : world_.objects()) {
      if (!o->isLive() || o->isDestroyed()) continue;
      for (auto& c : o->components()) {
        if (c->isDestroyed() || reg.typeOf(*c) != type) continue;
        kb::FieldValue v = f->get(*c);
        if (f->kind == kb::FieldKind::Enum)
          if (const kb::EnumInfo* e = reg.findEnum(f->refType))
            if (const std::string* n = e->nameOf(*v.as<int>())) return kb::FieldValue(*n);
        return v;
      }
    }
    return {};
  });
}

void TraceWriter::afterLateUpdate(kb::World&) {
  for (Watch& w : watches_) {
    kb::FieldValue v = w.read();
    if (v.isEmpty()) continue;  // not there (yet): nothing to report
    if (w.seen && v == w.last) continue;
    w.last = v;
    w.seen = true;
    event("var", {{"name", w.name}, {"value", v}});
  }
}

}  // namespace app
