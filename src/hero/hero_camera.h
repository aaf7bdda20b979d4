#pragma once
// HeroCamera: places the gameplay camera (`cam`) around the hero once per frame, after all
// per-frame updates, in one of three modes: third person (with wall avoidance by a line cast),
// first person (at the head bone) and orbit (circling a hero who stands still). A drag on the
// touch pad turns the view; in third and first person the hero's facing follows the view's yaw,
// unless a guard has locked on to him in third person. It sits on the hero's object beside
// HeroCtrl and stands still outside GamePlay.
//
// Behind the hero the camera is never inside him: the wall check passes through characters
// (anything with a skeleton, the "Player", "Enemy", "Civillion" and "Weapon" tags, the hero's
// bone layer), the camera rises over his head rather than come nearer to it than
// `headClearance`, and as it comes nearer than `bodyFadeDistance` his body fades towards
// `bodyFadeAlpha`, so a wall at his back shows the view past his head, not the inside of it.
//
// A blow that hurts the hero shakes the picture briefly (ViewShake), by the camera's view offset
// alone: the camera object stays where the rules above put it, so nothing the game reads from it
// moves, and the player's "camera_shake" setting scales it (0 turns it off).
#include <optional>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "hero/hold_or_toggle.h"
#include "hero/view_shake.h"

namespace kb {
class Collider;
class Transform;
class TypeRegistry;
}  // namespace kb
class HeroCtrl;

class HeroCamera : public kb::Behaviour {
 public:
  enum class CameraState { FirstPerson = 0, ThirdPerson = 1, Orbit = 2 };

  // This frame's camera input; `mSW` (zoom) is left as the scene gives it.
  struct CamInput {
    float mX = 0.0f;
    float mSW = 0.0f;
    bool doFPS = false;
    bool do3rdP = false;
    bool doOrbit = false;
    bool doLShift = false;
  };

  int collisionLayers = -1;
  float heroHeight = 2.0f;
  float heroDistance = 5.0f;
  float minDistance = 2.0f;
  float maxDistance = 10.0f;
  int zoomRate = 200;
  float zoomDampening = 5.0f;
  float xSpeed = 100.0f;
  float ySpeed = 100.0f;
  bool invertMouseY = false;
  float offsetFromWall = 0.1f;
  float fpsCamDist = -0.15f;
  bool useIdleOrbit = true;
  CameraState camState = CameraState::ThirdPerson;
  kb::Transform* cam = nullptr;  // none: the main camera's object
  kb::Transform* hero = nullptr;
  kb::Transform* headBone = nullptr;  // none: the last active object named "head" below the hero
  int minAngleY = -50;
  int maxAngleY = 60;
  float xAngl = 0.0f;  // yaw of the view, degrees
  float yAngl = 0.0f;  // pitch of the view, degrees
  float curDist = 0.0f;
  float desDist = 0.0f;
  float finalDist = 0.0f;
  HeroCtrl* hCtrl = nullptr;
  CamInput camInput;
  // Third person and orbit: least distance from the centre of the hero's head (m), the distance
  // from it below which his body fades, and his body's opacity at the least distance.
  float headClearance = 0.6f;
  float bodyFadeDistance = 1.2f;
  float bodyFadeAlpha = 0.3f;
  // The hurt shake: degrees for a blow of the hero's whole health (a tenth of it shakes a tenth as
  // much), at most `hurtShakeMax` degrees, fading over `hurtShakeSeconds`.
  float hurtShakeScale = 15.0f;
  float hurtShakeMax = 3.0f;
  float hurtShakeSeconds = 0.3f;
  // The settings key whose percent scales the hurt shake.
  static constexpr const char* kShakeSettingKey = "camera_shake";

  void onStart() override;  // the set-up, on first activation
  void lateUpdate() override;

  // Sets the field of view (80 first person, 70 otherwise) on the first camera on or below `cam`,
  // the mode, and places the camera at once.
  void ChangeGameControls(CameraState pCamState);
  void IdleOrbit();
  void FirstPerson();
  void ThirdPerson();
  void Orbit();

  // The angle wrapped once (below -360: +360; then above 360: -360), then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);
  // The camera distance after the wall check: a hit nearer than the current distance snaps the
  // camera in at once; otherwise it eases towards `target` by the factor dt × zoomDampening.
  static float nextDistance(float current, float target, bool wallHit, float dt, float zoomDampening);
  // Whether a collider stops the camera: characters and missiles do not.
  static bool blocksView(const kb::Collider& collider);
  // How far ahead of the look point the check for a wall around it starts (m).
  static constexpr float kLookAllowance = 0.5f;
  // The hero's body opacity for a camera `gap` metres from the centre of his head: 1 from
  // `fadeFrom` on, `nearest` at `clearance` and nearer, linear between.
  static float bodyAlpha(float gap, float clearance, float fadeFrom, float nearest);

  // The centre of the hero's head (the head bone's shape, else the bone, else the height at which
  // the camera circles him).
  glm::vec3 headCentre() const;
  // Opacity the hero's body is drawn with this frame (1: as the scene made it).
  float heroAlpha() const { return heroAlpha_; }
  // Degrees of the hurt shake this frame (0: the view is still).
  float shakeStrength() const { return shake_.strength(); }

  static void registerType(kb::TypeRegistry& registry);

 private:
  // The player's choice for the pitch hold: while the key is held (as ever), or a press toggles it.
  HoldOrToggle pitchHold_{"pitch_hold_mode"};
  void setFieldOfView(float degrees, bool searchChildren);
  glm::vec2 touchPad() const;
  void applyYaw();
  void applyPitch(float verticalAxis);
  glm::vec3 viewForward() const;
  // Steps 2 to 9 of the third-person placement; returns the camera position.
  glm::vec3 placeBehind(bool castToDesired);
  // The wall check measures from the look point, `heroHeight` up, but the camera rides the line
  // from `pivot` (`heroHeight` / 1.2 up) back along `fwd`: looking up from low, a hit on the ground
  // measured from the higher point put the camera under the ground, the view filled by its
  // underside. The distance along the camera's own line that stays `offsetFromWall` in the open.
  float openDistance(const glm::vec3& pivot, const glm::vec3& fwd, float distance) const;
  // Lifts a camera position that is nearer than `headClearance` to the head straight up until it
  // is not (or until a ceiling stops it), and fades the hero for the final gap.
  glm::vec3 clearOfHead(const glm::vec3& position);
  // Draws every body part and mesh of the hero at `alpha` times its own opacity.
  void fadeHero(float alpha);
  // Fades the scenery (SightFade) that stands between the camera at `eye` and the hero, and brings
  // back what no longer does; with no eye (first person) everything comes back.
  void fadeScenery(const std::optional<glm::vec3>& eye);
  void faceGuard();
  // The view turns the hero except while he climbs (the climb faces him to the object he holds),
  // while he lies as a ragdoll (his bones hang below his object and would spin with it) and while
  // a melee swing holds him facing the guard it aimed at (HeroCtrl::meleeTarget).
  bool turnsHero() const;

  // Starts a shake for each new blow the hero took, moves it on and turns the picture by it.
  void shakeOnHurt();
  float heroAlpha_ = 1.0f;
  ViewShake shake_;
  int seenHurts_ = -1;  // the hero's hurtCount at the last frame (-1: not read yet)
  bool shaking_ = false;
  // Each faded part's own opacity, kept while the hero is faded; keyed by the part, read only for
  // parts found on the hero in the same frame.
  std::unordered_map<const void*, float> ownAlpha_;
};
