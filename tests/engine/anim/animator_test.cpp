/*
 * Runs short controllers on a test character and checks the animator's state machine, parameters,
 * layers, root motion, clip events and culling. A typical test builds a controller from JSON, puts
 * it on a character, sets parameters, moves time on and then reads the current state or the pitch
 * of the arm. Time moves through advance(), which steps one animator by an exact amount, or
 * through a world frame, which can hold several physics steps. Parameters are set before the step
 * that should react to them. The clips turn the arm evenly or hold it still, so expected angles
 * can be worked out by hand.
 */
#include "engine/anim/animator.h"
#include "engine/core/actions.h"
#include "engine/core/type_registry.h"

#include <cmath>

#include "anim_fixture.h"

namespace kb::test {
namespace {

class AnimatorTest : public AnimFixture {
 protected:
  // The angles given to a clip are the arm's pitch at its start and end, and walk also moves
  // forward at 2 units per second. loop1 uses the defaults, which the tests below read as 0 to 90
  // degrees.
  AnimatorTest() {
    addClip(makeClip("loop1", 1.0f, true));
    addClip(makeClip("once", 0.5f, false, "arm", 0.0f, 60.0f));
    addClip(makeClip("other", 1.0f, true, "arm", 30.0f, 30.0f));
    addClip(makeClip("walk", 1.0f, true, "arm", 0.0f, 0.0f, 2.0f));
  }
};

// One condition kind per row: the value that must not fire, then the one that must.
struct ConditionCase {
  const char* type;
  const char* condition;
  float blocked, passes;
};

TEST_F(AnimatorTest, EachConditionKindGuardsItsTransition) {
  // The blocked values of greater and less sit exactly on the limit, such as 0.5 against 0.5, so
  // those comparisons have to be strict.
  const ConditionCase cases[] = {
      {"bool", R"({"parameter":"p"})", 0, 1},
      {"bool", R"({"parameter":"p","op":"ifNot"})", 1, 0},
      {"float", R"({"parameter":"p","op":"greater","value":0.5})", 0.5f, 0.6f},
      {"float", R"({"parameter":"p","op":"less","value":-0.5})", -0.5f, -0.6f},
      {"int", R"({"parameter":"p","op":"equals","value":3})", 2, 3},
      {"int", R"({"parameter":"p","op":"notEqual","value":3})", 3, 4},
      {"int", R"({"parameter":"p","op":"greater","value":3})", 3, 4},
      {"trigger", R"({"parameter":"p"})", 0, 1},
  };
  for (const ConditionCase& k : cases) {
    SCOPED_TRACE(k.condition);
    const std::string json = std::string(R"({"parameters":[{"name":"p","type":")") + k.type +
                             R"("}],"layers":[{"name":"Base","states":[
          {"name":"A","clip":"loop1","transitions":[{"to":"B","conditions":[)" +
                             k.condition + R"(]}]},
          {"name":"B","clip":"other"}]}]})";
    Animator& a = character(controller(json));
    auto set = [&](float v) {
      if (std::string(k.type) == "float")
        a.setFloat("p", v);
      else if (std::string(k.type) == "int")
        a.setInteger("p", static_cast<int>(v));
      else
        a.setBool("p", v != 0.0f);
    };
    set(k.blocked);
    // The blocked frame comes first to show that the state holds for that value. The transition
    // has no duration, so a single frame later makes B current.
    w.frame(1.0f / 60);
    EXPECT_TRUE(a.currentState(0).isName("A"));
    set(k.passes);
    w.frame(1.0f / 60);
    EXPECT_TRUE(a.currentState(0).isName("B"));
  }
}

TEST_F(AnimatorTest, ExitTimeOfAOneShotStateWaitsForItsNormalizedTime) {
  // exitTime counts in clip lengths: 0.75 of the 0.5 s clip is 0.375 s, which lies between the two
  // steps at 0.3 and 0.4.
  Animator& a = character(controller(R"({"parameters":[],"layers":[{"name":"Base","states":[
      {"name":"A","clip":"once","transitions":[{"to":"B","exitTime":0.75}]},
      {"name":"B","clip":"loop1"}]}]})"));
  a.advance(0.3f);  // 0.6 of 0.5 s
  EXPECT_TRUE(a.currentState(0).isName("A"));
  EXPECT_NEAR(a.currentState(0).normalizedTime, 0.6f, 1e-4f);
  a.advance(0.1f);  // 0.8
  EXPECT_TRUE(a.currentState(0).isName("B"));
}

TEST_F(AnimatorTest, ExitTimeOfALoopingStateFiresOnlyWhenAPassCrossesIt) {
  Animator& a = character(controller(R"({"parameters":[{"name":"go","type":"bool"}],"layers":[{"name":"Base","states":[
      {"name":"A","clip":"loop1","transitions":[{"to":"B","exitTime":0.5,"conditions":[{"parameter":"go"}]}]},
      {"name":"B","clip":"other"}]}]})"));
  // By 0.6 the first pass has gone by its 0.5 mark, and only then does go turn true. The next mark
  // is at 1.5, so neither 0.9 nor 1.4 may leave A. A plain test of time against 0.5 would already
  // leave at 0.9.
  a.advance(0.6f);
  a.setBool("go", true);
  a.advance(0.3f);  // 0.9: past this pass's 0.5 mark
  EXPECT_TRUE(a.currentState(0).isName("A"));
  a.advance(0.5f);  // 1.4
  EXPECT_TRUE(a.currentState(0).isName("A"));
  a.advance(0.2f);  // 1.6 crosses 1.5
  EXPECT_TRUE(a.currentState(0).isName("B"));
}

TEST_F(AnimatorTest, InterruptionCutsInOnlyWhenTheTransitionAllowsIt) {
  for (bool interruptible : {false, true}) {
    SCOPED_TRACE(interruptible);
    const std::string flag = interruptible ? "true" : "false";
    Animator& a = character(controller(R"({"parameters":[{"name":"b","type":"bool"},{"name":"c","type":"bool"}],
      "layers":[{"name":"Base","states":[
        {"name":"A","clip":"loop1","transitions":[{"to":"B","duration":0.5,"interruptible":)" +
                                       flag +
                                       R"(,"conditions":[{"parameter":"b"}]}]},
        {"name":"B","clip":"other","transitions":[{"to":"C","duration":0.2,"conditions":[{"parameter":"c"}]}]},
        {"name":"C","clip":"once"}]}]})"));
    a.setBool("b", true);
    a.advance(0.05f);
    ASSERT_TRUE(a.isInTransition(0));
    EXPECT_TRUE(a.currentState(0).isName("A"));  // the source stays current during a transition
    EXPECT_TRUE(a.nextState(0)->isName("B"));
    // The way to C belongs to B, the state being faded in. If the running fade may be interrupted,
    // C becomes the next state at once; otherwise B's transition has to wait for that fade to end.
    a.setBool("c", true);
    a.advance(0.1f);
    EXPECT_EQ(a.nextState(0)->fullName(), interruptible ? "C" : "B");
    // 0.6 outlasts the rest of the 0.5 fade and 0.3 outlasts the 0.2 fade to C, so both rounds end
    // in C.
    a.advance(0.6f);
    a.advance(0.3f);
    EXPECT_TRUE(a.currentState(0).isName("C"));
    EXPECT_FALSE(a.isInTransition(0));
  }
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionItFiresAndKeptOtherwise) {
  Animator& a =
      character(controller(R"({"parameters":[{"name":"hit","type":"trigger"},{"name":"unused","type":"trigger"}],
    "layers":[{"name":"Base","states":[
      {"name":"Idle","clip":"loop1"},
      {"name":"Hit","clip":"once","transitions":[{"to":"Idle","exitTime":1}]}],
     "anyState":[{"to":"Hit","conditions":[{"parameter":"hit"}]}]}]})"));
  a.setTrigger("hit");
  a.setTrigger("unused");
  a.advance(0.02f);
  EXPECT_TRUE(a.currentState(0).isName("Hit"));
  EXPECT_FALSE(a.getBool("hit"));
  EXPECT_TRUE(a.getBool("unused"));
  a.advance(0.02f);  // no second hit without a second trigger
  // The update that entered Hit left it at time 0, and this one adds 0.02 of 0.5 s, which is 0.04.
  // If the trigger were still set, the any-state transition could start Hit over and the time
  // would fall short.
  EXPECT_NEAR(a.currentState(0).normalizedTime, 0.04f, 1e-4f);
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndRunsPastOneForOneShots) {
  Animator& a = character(controller(R"({"parameters":[],"layers":[{"name":"Base","states":[
      {"name":"L","clip":"loop1"},{"name":"O","clip":"once"}]}]})"));
  // Nine steps of 0.25 make 2.25 passes. The whole part counts the loops and the fraction picks
  // the pose: a quarter of 90 degrees is 22.5.
  for (int i = 0; i < 9; ++i) a.advance(0.25f);
  EXPECT_NEAR(a.currentState(0).normalizedTime, 2.25f, 1e-4f);
  EXPECT_NEAR(pitchOf(arm->transform()), 22.5f, 0.5f);  // a quarter into the pass
  EXPECT_FLOAT_EQ(a.currentState(0).length, 1.0f);
  ASSERT_TRUE(a.play("O"));
  a.advance(1.0f);
  EXPECT_NEAR(a.currentState(0).normalizedTime, 2.0f, 1e-4f);
  EXPECT_FALSE(a.currentState(0).loop);
  EXPECT_NEAR(pitchOf(arm->transform()), 60.0f, 0.5f);  // held at its last key
}

TEST_F(AnimatorTest, StateNamesMatchWithTheirGroupsAndTagsMatchAnyOfThem) {
  Animator& a = character(controller(R"({"parameters":[],"layers":[{"name":"Base","states":[
      {"group":"SwordCombo_L","states":[{"name":"slash2.5","clip":"once","tags":["Attack1","Combo"]}]},
      {"group":"A","states":[{"group":"B","states":[{"name":"C","clip":"loop1","tag":"Deep"}]}]}]}]})"));
  AnimatorStateInfo s = a.currentState(0);
  EXPECT_EQ(s.fullName(), "SwordCombo_L.slash2.5");
  // A state answers to its full path and to its own name. That name may itself contain a dot, so
  // it cannot be found by cutting the path at the last one, which would give "5" here. A group
  // alone or a piece of the name does not match.
  EXPECT_TRUE(s.isName("SwordCombo_L.slash2.5"));
  EXPECT_TRUE(s.isName("slash2.5"));
  EXPECT_FALSE(s.isName("SwordCombo_L"));
  EXPECT_FALSE(s.isName("SwordCombo_L.slash2"));
  EXPECT_TRUE(s.isTag("Attack1"));
  EXPECT_TRUE(s.isTag("Combo"));
  EXPECT_FALSE(s.isTag("Attack2"));
  EXPECT_EQ(s.tag(), "Attack1");
  ASSERT_TRUE(a.play("A.B.C"));
  EXPECT_TRUE(a.currentState(0).isName("A.B.C"));
  EXPECT_TRUE(a.currentState(0).isTag("Deep"));
  // A path that leaves off the outer group is neither the full path nor the state's own name, so
  // play refuses it.
  EXPECT_FALSE(a.play("B.C"));
}

TEST_F(AnimatorTest, DampedFloatFollowsTheCriticallyDampedCurve) {
  Animator& a = character(controller(R"({"parameters":[{"name":"AxisY","type":"float"}],
      "layers":[{"name":"Base","states":[{"name":"A","clip":"loop1"}]}]})"));
  const float damp = 0.3f, dt = 0.02f, omega = 2.0f / damp;
  // Each call moves the value on by one dt, without an animator update in between, so the speed
  // has to be kept from call to call for the curve to fit. At step 15, t is 0.3 and omega * t is
  // 2, which gives 1 - 3 * exp(-2), about 0.59.
  for (int i = 1; i <= 40; ++i) {
    a.setFloat("AxisY", 1.0f, damp, dt);
    const float t = dt * static_cast<float>(i);
    const float expected = 1.0f - (1.0f + omega * t) * std::exp(-omega * t);
    ASSERT_NEAR(a.getFloat("AxisY"), expected, 1e-4f) << "step " << i;
  }
  EXPECT_LE(a.getFloat("AxisY"), 1.0f);  // critically damped: no overshoot
  // A time step a hundred times the frame's follows the stick almost at once.
  a.setFloat("AxisY", 0.0f);
  // With a step of 2 s and an omega of 13.3, the part still missing is about 28 * exp(-26.7), far
  // below the tolerance. One huge step must land on the target and not shoot past it.
  a.setFloat("AxisY", -1.0f, 0.15f, dt * 100.0f);
  EXPECT_NEAR(a.getFloat("AxisY"), -1.0f, 1e-4f);
}

TEST_F(AnimatorTest, LayerWeightBlendsAMaskedLayerOverTheBase) {
  addClip(makeClip("armUp", 1.0f, true, "arm", 90.0f, 90.0f));
  Animator& a = character(controller(R"({"parameters":[],"layers":[
      {"name":"Base","states":[{"name":"A","clip":"other"}]},
      {"name":"Arms","weight":0.5,"mask":["arm"],"states":[{"name":"Up","clip":"armUp"}]},
      {"name":"Empty","weight":1,"ik":true,"states":[{"name":"None"}]}]})"));
  EXPECT_EQ(a.layerCount(), 3);
  EXPECT_FLOAT_EQ(a.layerWeight(1), 0.5f);
  w.frame(1.0f / 60);
  EXPECT_NEAR(pitchOf(arm->transform()), 60.0f, 0.5f);  // halfway from 30 to 90
  a.setLayerWeight(1, 0.0f);
  w.frame(1.0f / 60);
  EXPECT_NEAR(pitchOf(arm->transform()), 30.0f, 0.5f);
  // Weights above 1 are clamped: 7 reads back as 1 and gives the full 90 degrees of the masked
  // layer.
  a.setLayerWeight(1, 7.0f);
  EXPECT_FLOAT_EQ(a.layerWeight(1), 1.0f);
  w.frame(1.0f / 60);
  EXPECT_NEAR(pitchOf(arm->transform()), 90.0f, 0.5f);  // a motionless layer changes nothing
}

TEST_F(AnimatorTest, ControllerSwapRestartsFromTheNewDefaults) {
  const AnimatorController* first = controller(R"({"parameters":[{"name":"Jump","type":"bool"}],
      "layers":[{"name":"Base","default":"B","states":[{"name":"A","clip":"loop1"},{"name":"B","clip":"other"}]}]})");
  const AnimatorController* second = controller(
      R"({"parameters":[{"name":"Jump","type":"bool","default":false},{"name":"Climb","type":"bool","default":true}],
      "layers":[{"name":"Base","states":[{"name":"Hang","clip":"loop1"}]},{"name":"IK","weight":1,"states":[{"name":"E"}]}]})");
  Animator& a = character(first);
  EXPECT_TRUE(a.currentState(0).isName("B"));
  a.setBool("Jump", true);
  // Leaves the state at time 0.4 with Jump true, so the checks after the swap would notice either
  // being carried over. Jump exists in both controllers and still returns to its default.
  a.advance(0.4f);
  a.setController(second);
  EXPECT_EQ(a.layerCount(), 2);
  EXPECT_TRUE(a.currentState(0).isName("Hang"));
  EXPECT_FLOAT_EQ(a.currentState(0).normalizedTime, 0.0f);
  EXPECT_FALSE(a.getBool("Jump"));
  EXPECT_TRUE(a.getBool("Climb"));
  a.setController(first);
  EXPECT_FALSE(a.hasParameter("Climb"));
  EXPECT_TRUE(a.currentState(0).isName("B"));
}

// Overriding onAnimatorMove is what takes the root motion away from the transform. The animator
// pointer has to be set before the next update, as the callback uses it unchecked.
struct Mover : Behaviour {
  Animator* a = nullptr;
  int calls = 0;
  glm::vec3 sum{0.0f};
  void onAnimatorMove() override {
    ++calls;
    sum += a->deltaPosition();
  }
};

TEST_F(AnimatorTest, RootMotionAccumulatesOverAFrameOfSeveralPhysicsSteps) {
  const AnimatorController* c =
      controller(R"({"parameters":[],"layers":[{"name":"Base","states":[{"name":"Walk","clip":"walk"}]}]})");
  // Without a taker the motion moves the transform, step by step.
  Animator& a = character(c, AnimatorUpdateMode::AnimatePhysics);
  root->transform().setRotation(anim::yawDegrees(90.0f));  // forward is +x now
  w.frame(0.05f);                                          // two physics steps of 0.02 s
  ASSERT_EQ(w.lastFixedSteps(), 2);
  EXPECT_NEAR(root->transform().position().x, 2.0f * 0.04f, 1e-4f);
  // deltaPosition covers one update, 2 * 0.02 = 0.04, while the transform has gathered both steps,
  // 0.08. It is given in world axes, so after the turn the motion shows up in x.
  EXPECT_NEAR(a.deltaPosition().x, 2.0f * 0.02f, 1e-4f);  // the last update's share
  // A behaviour that reads the motion takes it: called once per update, the transform stays.
  Animator& b = character(c, AnimatorUpdateMode::AnimatePhysics);
  Mover& m = root->addComponent<Mover>();
  m.a = &b;
  w.frame(0.05f);
  // A frame of 0.05 is not a whole number of 0.02 steps, so the count can differ from frame to
  // frame. The checks use the number that ran and not a fixed 2.
  EXPECT_EQ(m.calls, w.lastFixedSteps());
  EXPECT_NEAR(m.sum.z, 2.0f * 0.02f * static_cast<float>(w.lastFixedSteps()), 1e-4f);
  EXPECT_FLOAT_EQ(root->transform().position().z, 0.0f);
}

TEST_F(AnimatorTest, RootMotionBlendsAcrossATransition) {
  Animator& a =
      character(controller(R"({"parameters":[{"name":"stop","type":"bool"}],"layers":[{"name":"Base","states":[
      {"name":"Walk","clip":"walk","transitions":[{"to":"Stand","duration":0.2,"conditions":[{"parameter":"stop"}]}]},
      {"name":"Stand","clip":"loop1"}]}]})"));
  a.advance(0.1f);
  EXPECT_NEAR(root->transform().position().z, 0.2f, 1e-4f);
  a.setBool("stop", true);
  a.advance(0.001f);  // starts the fade
  a.advance(0.1f);    // halfway
  // Halfway through the fade Walk has about half the weight, so 0.1 s gives 2 * 0.1 * 0.5 = 0.1.
  // The tolerance leaves room for the moment at which the weight is taken.
  EXPECT_NEAR(a.deltaPosition().z, 2.0f * 0.1f * 0.5f, 0.02f);
  // This step ends the fade but may still hold some of Walk's motion, so the check waits for the
  // next one.
  a.advance(0.2f);
  a.advance(0.1f);
  EXPECT_NEAR(a.deltaPosition().z, 0.0f, 1e-5f);
}

struct Listener : Behaviour {
  std::vector<std::string> got;
  void ping(int n) { got.push_back("ping" + std::to_string(n)); }
  void begin() { got.push_back("begin"); }
  void say(const std::string& s) { got.push_back(s); }
};

TEST_F(AnimatorTest, ClipEventsFireOncePerPassEvenWhenAnUpdateSkipsSeveral) {
  // The registry is a single shared instance, so the type is added only if it is not there yet.
  if (!TypeRegistry::instance().find("Listener")) TypeRegistry::instance().add<Listener>("Listener");
  Actions::instance().add<Listener>("Listener", "ping", &Listener::ping);
  Actions::instance().add<Listener>("Listener", "begin", &Listener::begin);
  auto clip = makeClip("evented", 1.0f, true);
  clip->events.push_back({0.0f, "begin", {}});
  AnimationEvent ping{0.5f, "ping", {}};
  ping.arg.kind = AnimationEventArg::Kind::Int;
  ping.arg.intValue = 2;
  clip->events.push_back(ping);
  addClip(std::move(clip));
  Animator& a =
      character(controller(R"({"parameters":[],"layers":[{"name":"Base","states":[{"name":"E","clip":"evented"}]}]})"));
  Listener& l = root->addComponent<Listener>();
  // Sixty steps end at about 1.0. The start event of the second pass is not expected yet; it is
  // the first entry after the next advance.
  for (int i = 0; i < 60; ++i) w.frame(1.0f / 60);  // one pass in small steps
  EXPECT_EQ(l.got, (std::vector<std::string>{"begin", "ping2"}));
  l.got.clear();
  // The span covers the marks 1.0, 1.5, 2.0, 2.5 and 3.0, and their five events must arrive in
  // that order.
  a.advance(2.2f);  // from 1.0 to 3.2 in one update
  EXPECT_EQ(l.got, (std::vector<std::string>{"begin", "ping2", "begin", "ping2", "begin"}));
  l.got.clear();
  a.advance(0.0f);
  EXPECT_TRUE(l.got.empty());
}

TEST_F(AnimatorTest, UnknownParametersAreIgnoredAndADisabledAnimatorStands) {
  Animator& a =
      character(controller(R"({"parameters":[],"layers":[{"name":"Base","states":[{"name":"L","clip":"loop1"}]}]})"));
  a.setBool("nothing", true);
  EXPECT_FALSE(a.getBool("nothing"));
  w.frame(0.1f);
  const float t = a.currentState(0).normalizedTime;
  a.setEnabled(false);
  w.frame(0.1f);
  EXPECT_FLOAT_EQ(a.currentState(0).normalizedTime, t);
  a.setEnabled(true);
  a.setSpeed(2.0f);
  // The time spent disabled is not caught up: 0.1 s at double speed adds 0.2 to where the state
  // stopped.
  w.frame(0.1f);
  EXPECT_NEAR(a.currentState(0).normalizedTime, t + 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, CullingSkipsBonesButKeepsTheStateMachineGoing) {
  Animator& a =
      character(controller(R"({"parameters":[],"layers":[{"name":"Base","states":[{"name":"L","clip":"loop1"}]}]})"));
  a.setCullingMode(AnimatorCullingMode::CullUpdateTransforms);
  a.setVisible(false);
  a.advance(0.5f);
  EXPECT_NEAR(pitchOf(arm->transform()), 0.0f, 1e-3f);
  EXPECT_NEAR(a.currentState(0).normalizedTime, 0.5f, 1e-4f);
  a.setVisible(true);
  // A step of no time is enough to bring the arm up to date once the character is visible: half of
  // 90 degrees is 45.
  a.advance(0.0f);
  EXPECT_NEAR(pitchOf(arm->transform()), 45.0f, 0.5f);
}

}  // namespace
}  // namespace kb::test
