// Captions as a player meets them: the deaf and hard of hearing setting (or Captions itself) is
// switched by taps on the settings screen from the pause panel, then the hero walks up the road
// of level 0 until a guard notices him and shouts; the caption stands on screen with his shout.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "audio/voice_captions.h"
#include "support/scenario.h"

namespace {

constexpr const char* kIntoPlay = "2.3 tap SkipButton\n2.8 tap ObjectiveButton\n";
// Pause, open the settings, the accessibility page; then `taps`; back to play, up the road.
std::string script(const std::string& taps) {
  return std::string(kIntoPlay) + "3.5 tap PauseButton\n4.0 tap SettingsButton\n4.5 tap AccessTab\n" + taps +
         "6.5 tap SettingsBackButton\n7.0 tap ResumeButton\n7.5 axis Vertical 1\n";
}

struct CaptionCase {
  const char* name;
  std::string taps;
  bool captioned;
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class CaptionsInPlay : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionsInPlay, AGuardsShoutIsCaptionedWhenTheSettingsAskForIt) {
  auto run = kbtest::runScenario(
      {.scene = "GamePlay", .seconds = 40.0f, .input = script(GetParam().taps), .level = 0, .noAds = true});
  ASSERT_EQ(run.status, 0) << run.error;
  const kbtest::TraceEvent* shout = run.first("sound", {{"kind", "voice"}, {"slot", 1}});
  ASSERT_NE(shout, nullptr) << "no guard noticed the hero on the road";
  const kbtest::TraceEvent* caption = nullptr;
  for (const auto* e : run.all("log"))
    if (e->data["text"].get<std::string>().rfind("Captions: ", 0) == 0 && !caption) caption = e;
  if (!GetParam().captioned) {
    EXPECT_EQ(caption, nullptr) << caption->data.dump();
    return;
  }
  ASSERT_NE(caption, nullptr);
  EXPECT_NEAR(caption->t, shout->t, 0.05);
  const std::string text = caption->data["text"].get<std::string>();
  EXPECT_TRUE(text == "Captions: Guard: Hey you!" || text == "Captions: Guard: Stop, intruder!") << text;
}

INSTANTIATE_TEST_SUITE_P(Settings, CaptionsInPlay,
                         ::testing::Values(CaptionCase{"Default", "", false},
                                           CaptionCase{"HardOfHearing", "5.0 tap HearingSupportUp\n", true},
                                           CaptionCase{"CaptionsOnAlone", "5.0 tap CaptionsUp\n", true},
                                           CaptionCase{"HardOfHearingCaptionsOff",
                                                       "5.0 tap HearingSupportUp\n5.5 tap CaptionsDown\n", false}),
                         [](const ::testing::TestParamInfo<CaptionCase>& i) { return std::string(i.param.name); });

// Every clip a voice slot can pick (the sound manager's voice lists, as shipped) has its caption:
// who speaks, and what.
TEST(VoiceCaptions, EveryVoiceClipOfTheSoundManagerHasOne) {
  std::ifstream in(KB_SOURCE_DIR "/data/templates/SoundManager.json");
  ASSERT_TRUE(in) << "no SoundManager template";
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json doc = nlohmann::json::parse(all);
  int clips = 0;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      for (const char* list :
           {"gotHitSounds", "deathSound", "helpMeVO", "terrifiedVO", "playerAlertsVO", "fightExpressionsVO"})
        if (j.contains(list))
          for (const auto& name : j[list]) {
            ++clips;
            const VoiceCaption* c = captionForClip(name.get<std::string>());
            ASSERT_NE(c, nullptr) << name;
            EXPECT_FALSE(c->speaker.empty()) << name;
            EXPECT_FALSE(c->line.empty()) << name;
          }
      for (const auto& [k, v] : j.items()) walk(v);
    } else if (j.is_array()) {
      for (const auto& v : j) walk(v);
    }
  };
  walk(doc);
  EXPECT_EQ(clips, 12);
  EXPECT_EQ(captionForClip("button_click"), nullptr);
}

}  // namespace
