/*
 * Turns engine events, log lines and watched values into lines of JSON on one output stream. The
 * constructor hooks the trace and the log so that both feed event(), which stamps the world's time
 * and frame and writes the line. After each late update the watches are sampled, and changes go
 * through event() as well. A failed write is remembered in failed_, which is never cleared, so
 * callers can ask at any later point.
 */
#include "app/trace_writer.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace app {

TraceWriter::TraceWriter(kb::World& world, std::ostream& out) : kb::FrameSystem(1000), world_(world), out_(out) {
  // Both callbacks capture this, and the sinks outlive the constructor, so the destructor has to
  // detach them before the object goes away.
  kb::Trace::setSink([this](const std::string& ev, const std::vector<kb::TraceField>& f) { event(ev, f); });
  logSink_ = kb::Log::instance().addSink([this](const std::string& line) { event("log", {{"text", line}}); });
}

TraceWriter::~TraceWriter() {
  kb::Trace::setSink(nullptr);
  kb::Log::instance().removeSink(logSink_);
  out_.flush();
}

namespace {

// JSON has no NaN or infinity: such a value is written as the string "nan", "inf" or "-inf", so
// that every line stays valid JSON and the fault shows instead of hiding behind a null.
std::string numberJson(double d) {
  if (std::isnan(d)) return "\"nan\"";
  if (std::isinf(d)) return d > 0 ? "\"inf\"" : "\"-inf\"";
  return nlohmann::json(d).dump();
}

// Finite floats are written as JSON numbers; the rest go to numberJson for their string form.
std::string floatJson(float f) { return std::isfinite(f) ? nlohmann::json(f).dump() : numberJson(f); }

template <int N, class V>
std::string vectorJson(const V& v) {
  std::string out = "[";
  for (int i = 0; i < N; ++i) out += (i ? "," : "") + floatJson(v[i]);
  return out + "]";
}

}  // namespace

std::string TraceWriter::valueJson(const kb::FieldValue& v) const {
  if (auto* b = v.as<bool>()) return *b ? "true" : "false";
  if (auto* i = v.as<int>()) return std::to_string(*i);
  if (auto* f = v.as<float>()) return floatJson(*f);
  // Without the replace handler, dump() throws on text that is not valid UTF-8. Here the bad bytes
  // become the replacement character and the line is still written.
  if (auto* s = v.as<std::string>())
    return nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (auto* v2 = v.as<glm::vec2>()) return vectorJson<2>(*v2);
  if (auto* v3 = v.as<glm::vec3>()) return vectorJson<3>(*v3);
  if (auto* v4 = v.as<glm::vec4>()) return vectorJson<4>(*v4);
  // Components are put in x, y, z, w order by name, so the trace does not depend on how glm stores
  // or indexes a quaternion.
  if (auto* q = v.as<glm::quat>()) return vectorJson<4>(glm::vec4(q->x, q->y, q->z, q->w));
  if (auto* list = v.as<kb::FieldList>()) {
    std::string out = "[";
    // Elements go back through valueJson, so lists may nest and an empty element becomes null.
    for (std::size_t i = 0; i < list->size(); ++i) out += (i ? "," : "") + valueJson((*list)[i]);
    return out + "]";
  }
  return "null";  // no value (an empty reference)
}

void TraceWriter::event(const std::string& ev, const std::vector<kb::TraceField>& fields) {
  const double t = world_.time();
  char head[96];
  // A finite time is printed with four decimals, as in {"t":1.5000,"f":90,"ev": and the rest is
  // appended. Other times need the quoted form from numberJson, as printf's own "nan" would not be
  // JSON.
  if (std::isfinite(t))
    std::snprintf(head, sizeof head, "{\"t\":%.4f,\"f\":%lld,\"ev\":", t, static_cast<long long>(world_.frameCount()));
  else
    std::snprintf(head, sizeof head, "{\"t\":%s,\"f\":%lld,\"ev\":", numberJson(t).c_str(),
                  static_cast<long long>(world_.frameCount()));
  std::string line = head;
  line += nlohmann::json(ev).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (const auto& f : fields)
    line += "," + nlohmann::json(f.key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ":" +
            valueJson(f.value);
  line += "}\n";
  out_ << line;
  if (!out_) failed_ = true;
}

bool TraceWriter::flush() {
  // The stream may buffer, so a write error can first show up here, after every event() seemed to
  // succeed.
  out_.flush();
  if (!out_) failed_ = true;
  return !failed_;
}

void TraceWriter::watch(std::string name, std::function<kb::FieldValue()> read) {
  // seen starts false so that the first value found is reported, whatever it is.
  watches_.push_back({std::move(name), std::move(read), {}, false});
}

void TraceWriter::watchComponentField(std::string name, std::string typeName, std::string field) {
  // The type, field and object are looked up again at each sample. A watch may therefore be set
  // before its component exists, and it moves on to another match when the first is destroyed.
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
        // An enumeration is traced by name when the registry knows one; otherwise the number read
        // from the field is returned.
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
    // last and seen are left as they were, so a value that disappears and comes back unchanged is
    // not reported again.
    if (v.isEmpty()) continue;  // not there (yet): nothing to report
    if (w.seen && v == w.last) continue;
    w.last = v;
    w.seen = true;
    event("var", {{"name", w.name}, {"value", v}});
  }
}

}  // namespace app
