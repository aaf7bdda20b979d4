/*
 * Turns the JSON text of a sound recipe into a checked SoundRecipe, or throws a DataError that
 * names the file and the field at fault. parseSoundRecipe wraps each JSON object in a Reader,
 * which rejects unknown fields and checks kinds and ranges, and passes the nested parts to the
 * read functions. Effects hold layers; music holds instruments and then tracks, in that order
 * because a track looks up its instrument. Each recipe ends with a check of how many samples it
 * would generate. The ramp evaluation and the note name conversion are here too.
 */
#include "engine/audio/sound_recipe.h"
#include "engine/audio/clip_synth.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/data_error.h"
#include "engine/core/json_text.h"

namespace kb {

using nlohmann::json;

// u is the position along the ramp from 0 to 1, clamped at both ends. Halfway from 100 to 400 an
// exponential ramp gives 200 and a linear one 250. An end at 0 or below has no usable ratio, so
// such a ramp runs linearly even when marked exponential.
float SynthRamp::at(float u) const {
  if (from == to || u <= 0.0f) return from;
  if (u >= 1.0f) return to;
  if (exponential && from > 0.0f && to > 0.0f) return from * std::pow(to / from, u);
  return from + (to - from) * u;
}

namespace {

// The wording fits after "got" in an error message. The default case takes in the three number
// types: signed, unsigned and floating.
const char* kindOf(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

// Reads the fields of one JSON object, naming the field path in every error.
class Reader {
 public:
  // Checking the keys here means a misspelt field fails the load instead of silently leaving a
  // default in place. Each new field has to be added to the caller's list as well as read.
  Reader(const json& j, std::string file, std::string path, std::set<std::string> allowed)
      : j_(j), file_(std::move(file)), path_(std::move(path)), allowed_(std::move(allowed)) {
    if (!j_.is_object()) fail(path_, std::string("expected an object, got ") + kindOf(j_));
    for (auto it = j_.begin(); it != j_.end(); ++it)
      if (!allowed_.count(it.key())) fail(sub(it.key()), "unknown field");
  }

  [[noreturn]] void fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }
  // Builds paths such as "instruments.bass.layers[0].gain"; at the top level the path is empty and
  // the key stands alone.
  std::string sub(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  bool has(const std::string& key) const { return j_.contains(key); }
  const json& raw(const std::string& key) const { return j_.at(key); }
  const std::string& file() const { return file_; }

  // The range applies to written values. The default is returned unchecked, so a caller may pass
  // one outside the range to mark an absent field.
  float number(const std::string& key, float def, float lo = -1e9f, float hi = 1e9f) const {
    if (!has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_number()) fail(sub(key), std::string("expected a number, got ") + describe(v));
    // A number that jsonFloat gives no value for becomes infinity, which fails the range check
    // below, as hi is finite.
    const float f = jsonFloat(v).value_or(std::numeric_limits<float>::infinity());
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(f >= lo && f <= hi)) {
      std::ostringstream o;
      o << "expected a number from " << lo << " to " << hi << ", got " << v.dump();
      fail(sub(key), o.str());
    }
    return f;
  }
  int integer(const std::string& key, int def, int lo, int hi) const {
    if (!has(key)) return def;
    const json& v = j_.at(key);
    // This tests how the number was written: 4 passes, 4.0 is a floating number to the JSON
    // library and fails.
    if (!v.is_number_integer()) fail(sub(key), std::string("expected a whole number, got ") + describe(v));
    const std::optional<int> i = jsonInt(v);
    if (!i || *i < lo || *i > hi) {
      std::ostringstream o;
      o << "expected a whole number from " << lo << " to " << hi << ", got " << v.dump();
      fail(sub(key), o.str());
    }
    return *i;
  }
  bool boolean(const std::string& key, bool def) const {
    if (!has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_boolean()) fail(sub(key), std::string("expected true or false, got ") + describe(v));
    return v.get<bool>();
  }
  std::string string(const std::string& key, const std::string& def) const {
    if (!has(key)) return def;
    const json& v = j_.at(key);
    if (!v.is_string()) fail(sub(key), std::string("expected a string, got ") + describe(v));
    return v.get<std::string>();
  }
  // Maps a string to its enum value, comparing exactly. The names passed over are collected on the
  // way, so a failed search already has the full list for the message.
  template <class E>
  E choice(const std::string& key, E def, std::initializer_list<std::pair<const char*, E>> names) const {
    if (!has(key)) return def;
    std::string s = string(key, "");
    std::string list;
    for (auto& [n, e] : names) {
      if (s == n) return e;
      list += list.empty() ? n : std::string(", ") + n;
    }
    fail(sub(key), "expected one of " + list + ", got \"" + s + "\"");
  }
  // A number, or a list [from, to].
  SynthRamp ramp(const std::string& key, SynthRamp def, float lo, float hi) const {
    if (!has(key)) return def;
    const json& v = j_.at(key);
    // Starting from the default keeps its exponential flag; the JSON sets the two ends alone.
    SynthRamp r = def;
    auto check = [&](const json& e, const std::string& p) {
      if (!e.is_number()) fail(p, std::string("expected a number, got ") + describe(e));
      const float f = jsonFloat(e).value_or(std::numeric_limits<float>::infinity());
      if (!(f >= lo && f <= hi)) {
        std::ostringstream o;
        o << "expected a number from " << lo << " to " << hi << ", got " << e.dump();
        fail(p, o.str());
      }
      return f;
    };
    if (v.is_number()) {
      // A single number makes a flat ramp, for which SynthRamp::at returns `from` straight away.
      r.from = r.to = check(v, sub(key));
    } else if (v.is_array() && v.size() == 2) {
      r.from = check(v[0], sub(key) + "[0]");
      r.to = check(v[1], sub(key) + "[1]");
    } else {
      fail(sub(key), std::string("expected a number or a list [from, to], got ") + describe(v));
    }
    return r;
  }

  // Shows a string's text in quotes but names just the kind of other values, so a large list or
  // object doesn't flood the message.
  static std::string describe(const json& v) {
    if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
    return kindOf(v);
  }

 private:
  // A reference, not a copy: the JSON value must outlive its Reader.
  const json& j_;
  std::string file_;
  std::string path_;
  std::set<std::string> allowed_;
};

// An absent envelope gives the default as it is. In a partial one each missing field takes its
// default on its own, except the sustain.
SynthEnvelope readEnvelope(const Reader& parent, const std::string& key, SynthEnvelope def) {
  if (!parent.has(key)) return def;
  Reader r(parent.raw(key), parent.file(), parent.sub(key), {"attack", "decay", "sustain", "release", "curve"});
  SynthEnvelope e;
  e.attack = r.number("attack", def.attack, 0.0f, 30.0f);
  e.decay = r.number("decay", def.decay, 0.0f, 30.0f);
  // Writing a decay without a sustain means a fade to silence: {"decay": 0.2} ends at 0, while
  // {"attack": 0.1} keeps the default sustain.
  e.sustain = r.number("sustain", r.has("decay") ? 0.0f : def.sustain, 0.0f, 1.0f);
  e.release = r.number("release", def.release, 0.0f, 30.0f);
  e.curve = r.number("curve", def.curve, 0.1f, 10.0f);
  return e;
}

// Without the key the filter stays as SynthFilter constructs it. With it, even an empty object
// selects a lowpass.
SynthFilter readFilter(const Reader& parent, const std::string& key) {
  SynthFilter f;
  if (!parent.has(key)) return f;
  Reader r(parent.raw(key), parent.file(), parent.sub(key), {"type", "cutoff", "q"});
  f.type = r.choice<SynthFilter::Type>(
      "type", SynthFilter::Lowpass,
      {{"lowpass", SynthFilter::Lowpass}, {"highpass", SynthFilter::Highpass}, {"bandpass", SynthFilter::Bandpass}});
  f.cutoff = r.ramp("cutoff", f.cutoff, 10.0f, 20000.0f);
  // Cutoff sweeps move by equal ratios: from 200 to 3200 Hz the middle is 800, not 1700. The lower
  // limit of 10 Hz keeps both ends positive, as this needs.
  f.cutoff.exponential = true;
  f.q = r.number("q", f.q, 0.1f, 40.0f);
  return f;
}

// The points go to pitchAt, which holds the last value, so one number or the default becomes a
// single point at time 0 and gives a steady pitch.
std::vector<std::pair<float, float>> readContour(const Reader& r, const std::string& key, float def) {
  std::vector<std::pair<float, float>> out;
  if (!r.has(key)) {
    out.emplace_back(0.0f, def);
    return out;
  }
  const json& v = r.raw(key);
  if (v.is_number()) {
    const float hz = jsonFloat(v).value_or(0.0f);
    if (!(hz >= 30.0f && hz <= 2000.0f)) r.fail(r.sub(key), "expected a pitch from 30 to 2000 Hz");
    out.emplace_back(0.0f, hz);
  } else if (v.is_array() && !v.empty()) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      const json& p = v[i];
      std::string path = r.sub(key) + "[" + std::to_string(i) + "]";
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        r.fail(path, "expected a point [seconds, hertz], got " + Reader::describe(p));
      // The fallbacks -1 and 0 lie outside the ranges below, so a number without a float value is
      // refused there.
      const float t = jsonFloat(p[0]).value_or(-1.0f), hz = jsonFloat(p[1]).value_or(0.0f);
      if (!(t >= 0.0f && t <= 600.0f)) r.fail(path, "expected a time from 0 to 600 seconds");
      // Equal times are allowed and make a step: with [0.5, 120] followed by [0.5, 180] the pitch
      // jumps to 180 just after 0.5 s.
      if (!out.empty() && t < out.back().first) r.fail(path, "points must be in time order");
      if (!(hz >= 30.0f && hz <= 2000.0f)) r.fail(path, "expected a pitch from 30 to 2000 Hz");
      out.emplace_back(t, hz);
    }
  } else {
    r.fail(r.sub(key), "expected a pitch in Hz or a list of [seconds, hertz] points, got " + Reader::describe(v));
  }
  return out;
}

// inInstrument is true for the layers of a pitched instrument, whose frequency is a factor on the
// note's. A drum's layers pass false and are read in Hz, like an effect's.
SynthLayer readLayer(const json& j, const std::string& file, const std::string& path, bool inInstrument) {
  Reader r(j, file, path, {"source",   "start", "duration",     "gain",   "drive", "envelope", "filter",
                           "repeat",   "wave",  "freq",         "detune", "fm",    "vibrato",  "color",
                           "phonemes", "pitch", "formantScale", "breath", "tempo", "jitter"});
  SynthLayer l;
  l.source = r.choice<SynthLayer::Source>(
      "source", SynthLayer::Tone,
      {{"tone", SynthLayer::Tone}, {"noise", SynthLayer::Noise}, {"voice", SynthLayer::Voice}});
  l.start = r.number("start", 0.0f, 0.0f, 600.0f);
  // An absent duration is kept as -1, which no recipe can write because the range starts at 0.
  l.duration = r.number("duration", -1.0f, 0.0f, 600.0f);
  if (!r.has("duration")) l.duration = -1.0f;
  l.gain = r.number("gain", 1.0f, 0.0f, 16.0f);
  l.drive = r.number("drive", 0.0f, 0.0f, 50.0f);
  l.envelope = readEnvelope(r, "envelope", SynthEnvelope{});
  l.filter = readFilter(r, "filter");
  if (r.has("repeat")) {
    Reader rr(r.raw("repeat"), file, r.sub("repeat"), {"count", "interval", "gainJitter", "pitchJitter"});
    l.repeatCount = rr.integer("count", 1, 1, 1000);
    l.repeatInterval = rr.number("interval", 0.0f, 0.0f, 60.0f);
    l.gainJitter = rr.number("gainJitter", 0.0f, 0.0f, 1.0f);
    l.pitchJitter = rr.number("pitchJitter", 0.0f, 0.0f, 1.0f);
  }
  using synth::Wave;
  l.wave = r.choice<Wave>("wave", Wave::Sine,
                          {{"sine", Wave::Sine},
                           {"triangle", Wave::Triangle},
                           {"square", Wave::Square},
                           {"saw", Wave::Saw},
                           {"pulse", Wave::Pulse}});
  // With a factor of 1 the layer sounds the note itself, and 2 is an octave above. This is why the
  // lower limit differs: 0.01 as a factor, 1 in Hz.
  SynthRamp defFreq = inInstrument ? SynthRamp{1.0f, 1.0f, true} : SynthRamp{440.0f, 440.0f, true};
  l.freq = r.ramp("freq", defFreq, inInstrument ? 0.01f : 1.0f, 20000.0f);
  l.freq.exponential = true;
  l.detune = r.number("detune", 0.0f, 0.0f, 1.0f);
  if (r.has("fm")) {
    Reader fr(r.raw("fm"), file, r.sub("fm"), {"ratio", "index"});
    // Any fm object, even an empty one, gives a ratio above 0, which is what switches the
    // modulator on in renderSynthLayer.
    l.fmRatio = fr.number("ratio", 1.0f, 0.01f, 32.0f);
    // The index ramp is linear, since it may start or end at 0.
    l.fmIndex = fr.ramp("index", SynthRamp{1.0f, 1.0f, false}, 0.0f, 100.0f);
  }
  if (r.has("vibrato")) {
    Reader vr(r.raw("vibrato"), file, r.sub("vibrato"), {"rate", "depth"});
    l.vibratoRate = vr.number("rate", 5.0f, 0.0f, 100.0f);
    l.vibratoDepth = vr.number("depth", 0.01f, 0.0f, 1.0f);
  }
  l.color = r.choice<SynthLayer::NoiseColor>(
      "color", SynthLayer::White,
      {{"white", SynthLayer::White}, {"pink", SynthLayer::Pink}, {"brown", SynthLayer::Brown}});
  if (l.source == SynthLayer::Voice) {
    if (!r.has("phonemes")) r.fail(r.sub("phonemes"), "a voice layer needs phonemes");
    l.phonemes = r.string("phonemes", "");
    // buildSegments skips tokens it doesn't know, so a typing error has to be caught here or the
    // word would lose a sound.
    std::string bad = phonemeError(l.phonemes);
    if (!bad.empty()) r.fail(r.sub("phonemes"), bad);
    l.pitch = readContour(r, "pitch", 120.0f);
    l.formantScale = r.number("formantScale", 1.0f, 0.5f, 2.0f);
    l.breath = r.number("breath", 0.05f, 0.0f, 1.0f);
    // The tempo divides the phoneme durations, so its range has to stay above 0.
    l.tempo = r.number("tempo", 1.0f, 0.1f, 10.0f);
    l.jitter = r.number("jitter", 0.01f, 0.0f, 0.2f);
  } else {
    // The names were accepted by the Reader's list, so a tone or noise layer that carries them
    // needs this check of its own.
    for (const char* k : {"phonemes", "pitch", "formantScale", "breath", "tempo", "jitter"})
      if (r.has(k)) r.fail(r.sub(k), "only a voice layer takes this field");
  }
  return l;
}

// The index goes into the path, so an error in the second layer of an effect names "layers[1]".
std::vector<SynthLayer> readLayers(const Reader& r, const std::string& key, bool inInstrument) {
  if (!r.has(key)) r.fail(r.sub(key), "missing field");
  const json& v = r.raw(key);
  if (!v.is_array() || v.empty()) r.fail(r.sub(key), "expected a non-empty list of layers");
  std::vector<SynthLayer> out;
  for (std::size_t i = 0; i < v.size(); ++i)
    out.push_back(readLayer(v[i], r.file(), r.sub(key) + "[" + std::to_string(i) + "]", inInstrument));
  return out;
}

constexpr float kMaxVelocity = 4.0f;
constexpr std::size_t kMaxTrackText = 1u << 20;  // characters of notes or steps, repeats included
constexpr float kMaxNoteBeats = 1024.0f;

// A plain decimal ("2", "0.75", ".5"): no sign, no exponent, no hex, no inf or nan.
bool decimal(const std::string& s, float& out) {
  // The character set alone rules out signs, exponents, hex, inf and nan; the two checks after it
  // refuse "1.2.3" and a lone dot.
  if (s.empty() || s.size() > 16 || s.find_first_not_of("0123456789.") != std::string::npos) return false;
  if (s.find('.') != s.rfind('.') || s == ".") return false;
  out = std::strtof(s.c_str(), nullptr);
  return std::isfinite(out);
}

// "E4/1", "C3+E3+G3/2@0.7", "r/0.5"
void parseNotes(const Reader& r, const std::string& key, const std::string& text, int transpose, float& beat,
                std::vector<SynthNote>& out) {
  // `beat` is both input and output: it enters as the time of the first note and leaves as the end
  // of the last one, so the next repeat continues from there.
  std::istringstream in(text);
  std::string tok;
  int index = 0;
  // Twelve semitones double the frequency: a transpose of 12 gives 2, -12 gives 0.5.
  float ratio = std::pow(2.0f, static_cast<float>(transpose) / 12.0f);
  while (in >> tok) {
    // Bar lines are for the reader: they take no time, aren't compared with beatsPerBar and don't
    // count in the note numbers of errors.
    if (tok == "|") continue;
    std::string where = r.sub(key) + ": note " + std::to_string(index + 1) + " \"" + tok + "\"";
    ++index;
    auto slash = tok.find('/');
    if (slash == std::string::npos) r.fail(where, "expected NOTE/BEATS");
    std::string pitch = tok.substr(0, slash);
    std::string rest = tok.substr(slash + 1);
    float velocity = 1.0f;
    auto at = rest.find('@');
    try {
      if (at != std::string::npos) {
        if (!decimal(rest.substr(at + 1), velocity) || velocity > kMaxVelocity)
          r.fail(where, "expected a velocity from 0 to 4 after '@'");
        rest = rest.substr(0, at);
      }
      float beats = 0.0f;
      // Caught below, so that a bad length and other conversion errors share one message.
      if (!decimal(rest, beats) || !(beats > 0.0f) || beats > kMaxNoteBeats) throw std::invalid_argument("beats");
      SynthNote n;
      n.beat = beat;
      n.beats = beats;
      n.velocity = velocity;
      // The time moves on before the test for a rest, so "r/0.5" adds no note but still delays
      // what follows by half a beat.
      beat += beats;
      if (pitch == "r") continue;
      std::size_t p = 0;
      // The <= lets the loop run once more after a trailing '+': in "C3+" the last name is empty,
      // and noteFrequency refuses it. An empty pitch, as in "/1", fails the same way.
      while (p <= pitch.size()) {
        auto plus = pitch.find('+', p);
        std::string one = pitch.substr(p, plus == std::string::npos ? std::string::npos : plus - p);
        float f = noteFrequency(one);
        if (f <= 0.0f) r.fail(where, "\"" + one + "\" is not a note (A0 to C8, or r for a rest)");
        n.freqs.push_back(f * ratio);
        if (plus == std::string::npos) break;
        p = plus + 1;
      }
      out.push_back(std::move(n));
    } catch (const std::logic_error&) {
      r.fail(where, "expected NOTE/BEATS with a positive number of beats");
    }
  }
}

// The instruments must be complete before this runs: the track stores an index into that list, and
// the instrument's pitched flag decides whether it reads notes or steps.
SynthTrack readTrack(const json& j, const std::string& file, const std::string& path,
                     const std::vector<SynthInstrument>& instruments) {
  Reader r(j, file, path, {"instrument", "notes", "steps", "step", "repeat", "at", "gain", "transpose"});
  SynthTrack t;
  std::string inst = r.string("instrument", "");
  if (!r.has("instrument")) r.fail(r.sub("instrument"), "missing field");
  t.instrument = -1;
  for (std::size_t i = 0; i < instruments.size(); ++i)
    if (instruments[i].name == inst) t.instrument = static_cast<int>(i);
  if (t.instrument < 0) r.fail(r.sub("instrument"), "no instrument named \"" + inst + "\"");
  t.gain = r.number("gain", 1.0f, 0.0f, 16.0f);
  int repeat = r.integer("repeat", 1, 1, 1000);
  float beat = r.number("at", 0.0f, 0.0f, 10000.0f);
  int transpose = r.integer("transpose", 0, -48, 48);
  bool pitched = instruments[static_cast<std::size_t>(t.instrument)].pitched;
  // Equal answers mean that both fields are present or both are missing.
  if (r.has("notes") == r.has("steps")) r.fail(path, "a track has either notes or steps");
  if (pitched && !r.has("notes")) r.fail(r.sub("steps"), "a pitched instrument plays notes, not steps");
  if (!pitched && !r.has("steps")) r.fail(r.sub("notes"), "a drum plays steps, not notes");
  const std::string text = r.string(pitched ? "notes" : "steps", "");
  // Checked before anything is expanded, so the note list stays bounded: 2000 characters repeated
  // 600 times make 1200000, above the limit of 1048576.
  if (text.size() * static_cast<std::size_t>(repeat) > kMaxTrackText)
    r.fail(r.sub(pitched ? "notes" : "steps"),
           "longer than the limit of " + std::to_string(kMaxTrackText) + " characters once repeated");
  // beat isn't reset between passes, so the repeats follow one another.
  for (int k = 0; k < repeat; ++k) {
    if (pitched) {
      parseNotes(r, "notes", r.string("notes", ""), transpose, beat, t.notes);
    } else {
      float step = r.number("step", 0.25f, 0.01f, 64.0f);
      std::string steps = r.string("steps", "");
      for (char c : steps) {
        // Spaces and bar lines take no time, whereas '.' is a silent step. "x..x" with a step of
        // 0.25 puts notes at beats 0 and 0.75, and the next repeat starts at beat 1.
        if (c == ' ' || c == '|') continue;
        if (c == 'x' || c == 'X' || c == 'o') {
          SynthNote n;
          n.beat = beat;
          n.beats = step;
          // An accent, a normal hit and a soft one.
          n.velocity = c == 'X' ? 1.25f : c == 'x' ? 1.0f : 0.55f;
          t.notes.push_back(n);
        } else if (c != '.') {
          r.fail(r.sub("steps"), std::string("unexpected step mark '") + c + "' (x, X, o or .)");
        }
        beat += step;
      }
    }
  }
  return t;
}

// The synthesis runs at load time: a recipe within every field's range can still ask for hours of
// samples (512 bars at 20 beats a minute, a thousand repeats of a long layer).
void checkBudget(const SoundRecipe& s) {
  // Runs on the finished recipe, since the count depends on its layers, or on its tracks and
  // instruments.
  const double n = generatedSampleCount(s);
  if (n > kMaxGeneratedSamples) {
    std::ostringstream o;
    o << "the recipe would generate " << std::llround(n) << " samples, more than the limit of "
      << std::llround(kMaxGeneratedSamples) << " (shorten it or lower its sampleRate)";
    throw DataError(s.file, "", o.str());
  }
}

// Gives a recipe without a seed one that depends on its name. Unsigned arithmetic wraps, so
// overflow is well defined, and reading the bytes as unsigned char gives the same result whether
// plain char is signed or not. Changing it would change the noise of those recipes.
std::uint64_t hashName(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

// Takes a letter A to G, an optional # or b, and one octave digit; returns -1 for other text. "A4"
// gives 12 * 5 + 9 = 69 and so 440 Hz; "Bb3" gives 58, about 233.1 Hz.
float noteFrequency(const std::string& note) {
  static const int kOffsets[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return -1.0f;
  // May leave the octave: "Cb4" becomes -1 and so 59, the same key as "B3".
  int semis = kOffsets[note[0] - 'A'];
  std::size_t i = 1;
  if (note[i] == '#') {
    ++semis;
    ++i;
  } else if (note[i] == 'b') {
    --semis;
    ++i;
  }
  // Exactly one character must be left. The length is tested first, so "A#", which has no octave,
  // is refused here.
  if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return -1.0f;
  int octave = note[i] - '0';
  int midi = 12 * (octave + 1) + semis;
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

SoundRecipe parseSoundRecipe(const std::string& text, const std::string& file, const std::string& name) {
  const json j = parseJsonText(text, file);
  // One list serves both types, and the branches below refuse the fields of the other type.
  // "comment" is accepted but not read, which leaves room for notes in the file.
  Reader r(j, file, "",
           {"type", "sampleRate", "seed", "peak", "length", "layers", "tempo", "beatsPerBar", "bars", "loop", "swing",
            "echo", "instruments", "tracks", "comment"});
  SoundRecipe s;
  s.name = name;
  s.file = file;
  s.type = r.choice<SoundRecipe::Type>("type", SoundRecipe::Effect,
                                       {{"effect", SoundRecipe::Effect}, {"music", SoundRecipe::Music}});
  s.sampleRate = r.integer("sampleRate", 22050, 8000, 96000);
  // Without a seed the name decides, so recipes with different names get different noise, while
  // one recipe sounds the same on each load.
  s.seed = r.has("seed") ? static_cast<std::uint64_t>(r.integer("seed", 0, 0, 2147483647)) : hashName(name);
  s.peak = r.number("peak", s.type == SoundRecipe::Music ? 0.8f : 0.9f, 0.01f, 1.0f);
  if (s.type == SoundRecipe::Effect) {
    for (const char* k : {"tempo", "beatsPerBar", "bars", "loop", "swing", "echo", "instruments", "tracks"})
      if (r.has(k)) r.fail(k, "only a music recipe takes this field");
    if (!r.has("length")) r.fail("length", "missing field");
    // The default isn't used, as a missing length has already failed.
    s.length = r.number("length", 0.0f, 0.005f, 120.0f);
    s.layers = readLayers(r, "layers", false);
    checkBudget(s);
    return s;
  }
  for (const char* k : {"length", "layers"})
    if (r.has(k)) r.fail(k, "a music recipe takes its length from tempo and bars");
  s.tempo = r.number("tempo", 120.0f, 20.0f, 400.0f);
  s.beatsPerBar = r.integer("beatsPerBar", 4, 1, 16);
  s.bars = r.integer("bars", 4, 1, 512);
  s.loop = r.boolean("loop", false);
  s.swing = r.number("swing", 0.0f, 0.0f, 0.9f);
  // Bars times beats, in seconds: 4 bars of 4 beats at 120 a minute last 16 * 60 / 120 = 8 s.
  s.length = static_cast<float>(s.bars * s.beatsPerBar) * 60.0f / s.tempo;
  if (r.has("echo")) {
    Reader er(r.raw("echo"), file, "echo", {"time", "feedback", "mix"});
    s.echoTime = er.number("time", 0.3f, 0.01f, 4.0f);
    s.echoFeedback = er.number("feedback", 0.3f, 0.0f, 0.95f);
    s.echoMix = er.number("mix", 0.2f, 0.0f, 1.0f);
  }
  // The order of these tests matters: raw throws the JSON library's own exception for a missing
  // key, so has must come first.
  if (!r.has("instruments") || !r.raw("instruments").is_object() || r.raw("instruments").empty())
    r.fail("instruments", "expected an object of named instruments");
  for (auto it = r.raw("instruments").begin(); it != r.raw("instruments").end(); ++it) {
    std::string path = "instruments." + it.key();
    Reader ir(it.value(), file, path, {"pitched", "gain", "length", "layers"});
    SynthInstrument inst;
    inst.name = it.key();
    inst.pitched = ir.boolean("pitched", true);
    inst.gain = ir.number("gain", 1.0f, 0.0f, 16.0f);
    inst.length = ir.number("length", 0.5f, 0.01f, 10.0f);
    inst.layers = readLayers(ir, "layers", inst.pitched);
    // Tracks refer to instruments by position in this vector, so it must not be reordered once
    // they are read.
    s.instruments.push_back(std::move(inst));
  }
  if (!r.has("tracks") || !r.raw("tracks").is_array() || r.raw("tracks").empty())
    r.fail("tracks", "expected a non-empty list of tracks");
  const json& tracks = r.raw("tracks");
  for (std::size_t i = 0; i < tracks.size(); ++i)
    s.tracks.push_back(readTrack(tracks[i], file, "tracks[" + std::to_string(i) + "]", s.instruments));
  checkBudget(s);
  return s;
}

// The path serves as the file name in errors; the name is what an absent seed is derived from.
SoundRecipe loadSoundRecipe(const std::string& path, const std::string& name) {
  return parseSoundRecipe(readDataFile(path), path, name);
}

}  // namespace kb
