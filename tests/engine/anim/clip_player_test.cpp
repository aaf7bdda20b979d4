/*
 * Plays clips by name on one object and checks fades, the end of one-shots and events. player()
 * builds the object with an arm below it and three clips whose pitch is steady at 0, steady at 90
 * or rising from 0 to 60, so the arm's angle shows how much of each clip is in the pose. The tests
 * then start clips, step time and read angles, weights and times.
 */
#include "engine/anim/clip_player.h"
#include "engine/core/actions.h"
#include "engine/core/type_registry.h"

#include "anim_fixture.h"

namespace kb::test {
namespace {

class ClipPlayerTest : public AnimFixture {
 protected:
  ClipPlayer& player() {
    SceneObject* o = w.createObject("guard");
    arm = w.createObject("arm", o);
    ClipPlayer& p = o->addComponent<ClipPlayer>();
    p.addClip(addClip(makeClip("idle", 1.0f, true, "arm", 0.0f, 0.0f)));
    p.addClip(addClip(makeClip("walking", 1.0f, true, "arm", 90.0f, 90.0f)));
    p.addClip(addClip(makeClip("death01", 0.5f, false, "arm", 0.0f, 60.0f)));
    w.activate(*o);
    root = o;
    return p;
  }
};

TEST_F(ClipPlayerTest, CrossFadeBlendsOverTheFadeAndIsPlayingNamesTheTarget) {
  ClipPlayer& p = player();
  ASSERT_TRUE(p.play("idle"));
  w.frame(0.1f);
  ASSERT_TRUE(p.crossFade("walking", 0.4f));
  EXPECT_TRUE(p.isPlaying("walking"));
  EXPECT_FALSE(p.isPlaying("idle"));  // fading out
  w.frame(0.2f);
  // 0.2 s is half of the 0.4 s fade, and half the way from 0 to 90 degrees is 45.
  EXPECT_NEAR(p.weight("walking"), 0.5f, 1e-4f);
  EXPECT_NEAR(pitchOf(arm->transform()), 45.0f, 1.0f);
  w.frame(0.3f);
  EXPECT_NEAR(pitchOf(arm->transform()), 90.0f, 0.5f);
  EXPECT_EQ(p.time("idle"), -1.0f);  // faded out: stopped
  // A cross-fade to the clip already playing does not rewind it.
  const float t = p.time("walking");
  p.crossFade("walking", 0.3f);
  EXPECT_FLOAT_EQ(p.time("walking"), t);
  EXPECT_FALSE(p.crossFade("flying"));
  EXPECT_FALSE(p.isPlaying("flying"));
}

TEST_F(ClipPlayerTest, AOneShotStopsAtItsEndAndHoldsItsLastPose) {
  ClipPlayer& p = player();
  p.crossFade("death01", 0.1f);
  // Forty frames are about 0.67 s, which is past the end of the 0.5 s clip.
  for (int i = 0; i < 40; ++i) w.frame(1.0f / 60);
  EXPECT_FALSE(p.isPlaying("death01"));
  EXPECT_FALSE(p.isPlaying());
  EXPECT_NEAR(pitchOf(arm->transform()), 60.0f, 0.5f);
  p.crossFade("idle", 0.2f);  // fades from the held pose
  w.frame(0.1f);
  // Half of the 0.2 s fade from the held 60 degrees to 0 is 30; starting from a rest pose would
  // give 0.
  EXPECT_NEAR(pitchOf(arm->transform()), 30.0f, 1.0f);
}

struct Receiver : Behaviour {
  int texts = 0;
  // Adds up the ids and does not count calls, so each event is worth 2 and the total also shows
  // that the argument arrived.
  void showNextCutSceneText(int id) { texts += id; }
};

TEST_F(ClipPlayerTest, EventsOfThePlayingClipFireOncePerPass) {
  if (!TypeRegistry::instance().find("Receiver")) TypeRegistry::instance().add<Receiver>("Receiver");
  Actions::instance().add<Receiver>("Receiver", "showNextCutSceneText", &Receiver::showNextCutSceneText);
  ClipPlayer& p = player();
  auto c = makeClip("talk", 1.0f, true);
  AnimationEvent e{0.25f, "showNextCutSceneText", {}};
  e.arg.kind = AnimationEventArg::Kind::Int;
  e.arg.intValue = 2;
  c->events.push_back(e);
  p.addClip(addClip(std::move(c)));
  Receiver& r = root->addComponent<Receiver>();
  p.play("talk");
  w.frame(0.3f);
  EXPECT_EQ(r.texts, 2);
  p.advance(2.0f);  // 0.3 → 2.3 passes 1.25 and 2.25
  EXPECT_EQ(r.texts, 6);
}

}  // namespace
}  // namespace kb::test
