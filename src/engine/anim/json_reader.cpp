/*
 * Gives checked access to parsed JSON: a typed getter tests the value's kind, then returns it or
 * throws through fail() with the path its caller passed in. Callers build that path with join()
 * and index() as they descend, because a JSON value does not know where it sits. The vector
 * getters rest on numbers(), which rests on array() and number().
 */
#include "engine/anim/json_reader.h"

#include "engine/core/json_text.h"

namespace kb::anim {

std::string JsonReader::readText(const std::string& file) { return readDataFile(file); }

JsonReader::Json JsonReader::parseText(const std::string& text, const std::string& file) {
  return parseJsonText(text, file);
}

JsonReader::Json JsonReader::loadFile(const std::string& file) { return parseText(readText(file), file); }

// The reference points into obj, so the document must outlive it. A key holding null counts as
// present here, unlike in optional().
const JsonReader::Json& JsonReader::member(const Json& obj, const std::string& path, const char* key) const {
  if (!obj.is_object()) fail(path, "expected an object");
  auto it = obj.find(key);
  if (it == obj.end()) fail(join(path, key), "missing");
  return *it;
}

// A non-object, a missing key and a null all give nullptr; none of them throws.
const JsonReader::Json* JsonReader::optional(const Json& obj, const char* key) const {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(key);
  return it == obj.end() || it->is_null() ? nullptr : &*it;
}

std::string JsonReader::string(const Json& v, const std::string& path) const {
  if (!v.is_string()) fail(path, "expected a string");
  return v.get<std::string>();
}

float JsonReader::number(const Json& v, const std::string& path) const {
  const std::optional<float> f = jsonFloat(v);
  if (!f) fail(path, jsonNumberFault(v, false));
  return *f;
}

int JsonReader::integer(const Json& v, const std::string& path) const {
  const std::optional<int> i = jsonInt(v);
  // A refused 2.5 is simply not an integer; a refused value that is stored as an integer gets its
  // text from jsonNumberFault().
  if (!i) fail(path, v.is_number_integer() ? jsonNumberFault(v, true) : "expected an integer");
  return *i;
}

bool JsonReader::boolean(const Json& v, const std::string& path) const {
  if (!v.is_boolean()) fail(path, "expected true or false");
  return v.get<bool>();
}

const JsonReader::Json& JsonReader::array(const Json& v, const std::string& path) const {
  if (!v.is_array()) fail(path, "expected an array");
  return v;
}

std::vector<float> JsonReader::numbers(const Json& v, const std::string& path) const {
  array(v, path);
  std::vector<float> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) out.push_back(number(v[i], index(path, i)));
  return out;
}

// Elements are checked before the count, so [1, "x", 3] fails at path[1] and not for its length.
glm::vec2 JsonReader::vec2(const Json& v, const std::string& path) const {
  auto n = numbers(v, path);
  if (n.size() != 2) fail(path, "expected 2 numbers");
  return {n[0], n[1]};
}

glm::vec3 JsonReader::vec3(const Json& v, const std::string& path) const {
  auto n = numbers(v, path);
  if (n.size() != 3) fail(path, "expected 3 numbers");
  return {n[0], n[1], n[2]};
}

glm::vec4 JsonReader::vec4(const Json& v, const std::string& path) const {
  auto n = numbers(v, path);
  if (n.size() != 4) fail(path, "expected 4 numbers");
  return {n[0], n[1], n[2], n[3]};
}

// Stops at the first unknown key. At the top level the path is empty and join() yields the bare
// key.
void JsonReader::onlyKeys(const Json& obj, const std::string& path, std::initializer_list<const char*> known) const {
  if (!obj.is_object()) fail(path, "expected an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok = ok || it.key() == k;
    if (!ok) fail(join(path, it.key().c_str()), "unknown field");
  }
}

}  // namespace kb::anim
