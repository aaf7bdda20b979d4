/*
 * Turns the JSON text of a title sequence into a TitleSequence and works out how opaque a card is
 * at a given moment. Loading reads the file and hands its text to parse, which pulls values out
 * through a Reader bound to the file name, so a fault is reported with the path of its field. The
 * sequence's duration is read before its cards, because a card without an end time borrows it.
 */
#include "engine/platform/services/title_sequence.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "engine/core/json_text.h"

namespace kb {

namespace {
using nlohmann::json;

// Holds the file name by reference, so a Reader must not outlive the string given to parse. An
// absent key yields the fallback; a present key of the wrong kind throws.
struct Reader {
  const std::string& file;

  // `path` is a prefix that already ends in a dot, or is empty at the top level, so path + key
  // reads like "cards[2].fade".
  float number(const json& o, const char* key, const std::string& path, float fallback) const {
    if (!o.contains(key)) return fallback;
    const json& v = o.at(key);
    const std::optional<float> f = jsonFloat(v);
    if (!f) throw DataError(file, path + key, jsonNumberFault(v, false) + ", got " + v.dump());
    return *f;
  }
  glm::vec2 vec2(const json& o, const char* key, const std::string& path, glm::vec2 fallback) const {
    if (!o.contains(key)) return fallback;
    const json& v = o.at(key);
    if (!v.is_array() || v.size() != 2 || !jsonFloat(v[0]) || !jsonFloat(v[1]))
      throw DataError(file, path + key, "expected [x, y], got " + v.dump());
    return {*jsonFloat(v[0]), *jsonFloat(v[1])};
  }
  glm::vec4 colour(const json& o, const char* key, const std::string& path, glm::vec4 fallback) const {
    if (!o.contains(key)) return fallback;
    const json& v = o.at(key);
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
          s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
        // In "#e9dcb0", byte(1) reads "e9", which is 233, and gives about 0.914. The digits were
        // checked above, so stoi cannot throw here.
        auto byte = [&](std::size_t i) { return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
        return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
               std::all_of(v.begin(), v.end(), [](const json& e) { return jsonFloat(e).has_value(); })) {
      // Array components are taken as they stand, not divided by 255: white is [1, 1, 1].
      return {*jsonFloat(v[0]), *jsonFloat(v[1]), *jsonFloat(v[2]), v.size() == 4 ? *jsonFloat(v[3]) : 1.0f};
    }
    throw DataError(file, path + key, "expected a colour (\"#rrggbb\" or [r, g, b, a]), got " + v.dump());
  }
  // Without this check a misspelt optional key would silently leave its fallback in place.
  void onlyKeys(const json& o, std::initializer_list<const char*> keys, const std::string& path) const {
    for (auto it = o.begin(); it != o.end(); ++it)
      if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
        throw DataError(file, path + it.key(), "unknown key");
  }
};
}  // namespace

// The nearer end of the card sets the opacity. With from 0.4, to 4.0 and fade 0.8, t = 0.8 gives
// min(0.4, 3.2) / 0.8 = 0.5. A card shorter than two fades peaks below 1.
float TitleCard::alphaAt(float t) const {
  if (t < from || t > to) return 0.0f;
  // Keeps the division below away from zero; such a card is fully opaque from its first moment to
  // its last.
  if (fade <= 0.0f) return 1.0f;
  return std::clamp(std::min(t - from, to - t) / fade, 0.0f, 1.0f);
}

TitleSequence TitleSequence::parse(const std::string& text, const std::string& file) {
  const json doc = parseJsonText(text, file);
  if (!doc.is_object()) throw DataError(file, "", "expected an object");
  Reader r{file};
  r.onlyKeys(doc, {"duration", "background", "cards", "comment"}, "");
  TitleSequence seq;
  seq.duration = r.number(doc, "duration", "", seq.duration);
  if (seq.duration <= 0.0f) throw DataError(file, "duration", "must be above 0");
  seq.background = r.colour(doc, "background", "", seq.background);
  if (doc.contains("cards")) {
    const json& cards = doc.at("cards");
    if (!cards.is_array()) throw DataError(file, "cards", "expected an array");
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const std::string path = "cards[" + std::to_string(i) + "].";
      const json& c = cards[i];
      if (!c.is_object()) throw DataError(file, "cards[" + std::to_string(i) + "]", "expected an object");
      r.onlyKeys(c, {"text", "from", "to", "fade", "size", "color", "position", "drift", "bold"}, path);
      TitleCard card;
      if (!c.contains("text") || !c.at("text").is_string()) throw DataError(file, path + "text", "expected a string");
      card.text = c.at("text").get<std::string>();
      card.from = r.number(c, "from", path, 0.0f);
      card.to = r.number(c, "to", path, seq.duration);
      // Equal times pass. With a duration of 4.5, a card that starts at 5 and gives no end is
      // refused here, since its end became 4.5.
      if (card.to < card.from) throw DataError(file, path + "to", "ends before it begins");
      card.fade = r.number(c, "fade", path, card.fade);
      const float size = r.number(c, "size", path, static_cast<float>(card.size));
      // Written as a negated range so that a NaN would fail too, which keeps the cast to int
      // within bounds. The cast drops fractions: 48.9 becomes 48.
      if (!(size >= 1.0f && size <= 512.0f)) throw DataError(file, path + "size", "expected a text size from 1 to 512");
      card.size = static_cast<int>(size);
      card.color = r.colour(c, "color", path, card.color);
      card.position = r.vec2(c, "position", path, card.position);
      card.drift = r.vec2(c, "drift", path, card.drift);
      if (c.contains("bold")) {
        if (!c.at("bold").is_boolean()) throw DataError(file, path + "bold", "expected true or false");
        card.bold = c.at("bold").get<bool>();
      }
      seq.cards.push_back(card);
    }
  }
  return seq;
}

TitleSequence TitleSequence::load(const std::string& path) { return parse(readDataFile(path), path); }

}  // namespace kb
