/*
 * Keeps one navigation mesh and one Detour crowd for a world and moves agent objects over it. A
 * new mesh resets the crowd, which drops every agent's slot and goal; agents are placed again by
 * the next update or request. An update first takes object positions into the crowd, then steps
 * it, then writes the results to the transforms. The change stamp saved after the system's own
 * writes tells them from moves made elsewhere. An agent with a goal is either `moving` under the
 * crowd or on an `approach` walked by this code, not both.
 */
#include "engine/nav/nav_system.h"

#include <DetourCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/data_error.h"
#include "engine/core/log.h"
#include "engine/core/portable_math.h"
#include "engine/core/world.h"
#include "engine/nav/detail/nav_impl.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_bake.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_geometry.h"

namespace kb {

using detail::AgentEntry;

namespace {

// An agent this close to a destination with no stopping distance is put on it.
constexpr float kArrive = 0.05f;
// An arrived agent pushed this much beyond its stopping distance sets out again.
constexpr float kResume = 0.25f;
// Search box around an agent or goal: 2 m sideways and 4 m up or down. Where no mesh lies within
// it, placing, warping and setting a destination fail.
const glm::vec3 kPlaceExtents{2, 4, 2};

glm::vec3 vec(const float* p) { return {p[0], p[1], p[2]}; }

// KEEPBLADE_NAV_BAKE=off builds every mesh at load (to compare the two).
bool bakeSwitchedOff() {
  const char* v = std::getenv("KEEPBLADE_NAV_BAKE");
  return v && std::string(v) == "off";
}

// Sums the corners the crowd knows at present. They may end before the goal; then the last corner
// lacks the END flag and the straight distance from it to the target is added, so the result can
// be shorter than the real path.
float remainingAlong(const dtCrowdAgent& ag, const glm::vec3& target) {
  const glm::vec3 pos = vec(ag.npos);
  if (ag.ncorners == 0) return glm::distance(pos, target);
  float d = glm::distance(pos, vec(&ag.cornerVerts[0]));
  for (int i = 1; i < ag.ncorners; ++i)
    d += glm::distance(vec(&ag.cornerVerts[(i - 1) * 3]), vec(&ag.cornerVerts[i * 3]));
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    d += glm::distance(vec(&ag.cornerVerts[(ag.ncorners - 1) * 3]), target);
  return d;
}

void halt(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
}

// Puts a crowd agent at a mesh point, path dropped.
void pin(dtCrowdAgent& ag, dtPolyRef ref, const glm::vec3& p) {
  // The corridor must start on the polygon that holds p, so callers pass a matching pair. The
  // boundary is cleared because it caches walls near the old position.
  ag.corridor.reset(ref, &p.x);
  ag.boundary.reset();
  dtVcopy(ag.npos, &p.x);
  halt(ag);
}

// The offset added here is taken off again wherever an object's position is read for the mesh.
void writePosition(NavAgent& a, const glm::vec3& onMesh) {
  a.transform().setPosition(onMesh + glm::vec3(0, a.baseOffset, 0));
}

// Moves an agent on its last straight leg towards its goal at its speed.
void approachStep(AgentEntry& e, dtCrowdAgent& ag, const NavMesh& mesh, float dt) {
  NavAgent& a = *e.agent;
  const detail::NavMeshData& nd = mesh.data();
  const glm::vec3 cur = vec(ag.npos);
  const float dist = glm::distance(cur, e.target);
  const float stepLen = std::max(0.0f, a.speed) * dt;
  // With speed 3 and dt 0.02 the step is 0.06 m, a quarter of the way when 0.24 m remain. A
  // distance of 0 takes the first branch, so nothing is divided by zero.
  const glm::vec3 want = dist <= stepLen ? e.target : cur + (e.target - cur) * (stepLen / dist);
  dtPolyRef visited[16];
  int nv = 0;
  glm::vec3 res = cur;
  dtPolyRef ref = ag.corridor.getFirstPoly();
  if (dtStatusSucceed(nd.query->moveAlongSurface(ref, &cur.x, &want.x, &nd.filter, &res.x, visited, &nv, 16)) &&
      nv > 0) {
    ref = visited[nv - 1];
    // moveAlongSurface stops at walls but does not put its result on the surface height, so the
    // height is read from the last polygon visited.
    nd.query->getPolyHeight(ref, &res.x, &res.y);
  }
  if (a.updateRotation && glm::length(glm::vec2(res.x - cur.x, res.z - cur.z)) > 1e-4f)
    a.transform().setRotation(kb::pmath::angleAxis(kb::pmath::atan2(res.x - cur.x, res.z - cur.z), glm::vec3(0, 1, 0)));
  pin(ag, ref, res);
  e.remaining = glm::distance(res, e.target);
  if (e.remaining <= std::max(a.stoppingDistance, kArrive)) {
    // hasPath stays set, which lets updateCrowd send the agent back if it is pushed away later.
    e.approach = false;
    if (a.stoppingDistance < kArrive) {
      pin(ag, e.targetRef, e.target);
      res = e.target;
      e.remaining = 0.0f;
    }
  }
  writePosition(a, res);
  // Taken after the last write; otherwise the next update would treat this step as a move made by
  // other code.
  e.stamp = a.transform().changeStamp();
}

}  // namespace

// --- installation ----------------------------------------------------------------------------

NavSystem::NavSystem(World& world, int order) : FrameSystem(order), world_(&world), impl_(std::make_unique<Impl>()) {
  world.setService<NavSystem>(this);
  world.addSystem(this);
  for (NavAgent* a : world.findObjectsOfType<NavAgent>())
    if (a->isActiveAndEnabled()) addAgent(*a);
}

NavSystem::~NavSystem() {
  world_->removeSystem(this);
  // Another NavSystem may have taken over the service since; that one must stay.
  if (world_->service<NavSystem>() == this) world_->setService<NavSystem>(nullptr);
  // The entries die with impl_, so the agents must not keep pointers to them.
  for (auto& e : impl_->agents) e->agent->entry_ = nullptr;
}

NavSystem* NavSystem::of(const World& world) { return world.service<NavSystem>(); }

bool NavSystem::build(World& world, const std::string& bakedFile) {
  NavSystem* ns = of(world);
  if (!ns) return false;
  ns->rebuild(bakedFile);
  return true;
}

void NavSystem::rebuild(const std::string& bakedFile) {
  const auto t0 = std::chrono::steady_clock::now();
  NavMeshConfig config;
  // The first active settings object wins; with none, the defaults in config stand.
  const NavBuildSettings* from = nullptr;
  for (NavBuildSettings* s : world_->findObjectsOfType<NavBuildSettings>())
    if (s->isActiveAndEnabled()) {
      config = s->config();
      from = s;
      break;
    }
  const NavGeometry geometry = NavGeometry::gather(*world_);
  lastKey_ = NavBake::keyOf(geometry, config);
  lastBaked_ = false;
  lastBakeFile_ = bakedFile;
  mesh_.reset();
  if (!bakedFile.empty() && !bakeSwitchedOff()) {
    std::string why;
    mesh_ = NavBake::read(bakedFile, lastKey_, config, why);
    lastBaked_ = mesh_ != nullptr;
    if (!mesh_) Log::write("warning: navigation mesh " + bakedFile + " " + why + ": built at load instead");
  }
  try {
    if (!mesh_) mesh_ = NavMesh::build(geometry, config);
  } catch (const DataError& e) {
    // The settings come from the level's data: name the object that carries them.
    throw DataError(from ? "NavBuildSettings on \"" + from->object().name() + "\": " + e.what()
                         : std::string("the navigation mesh: ") + e.what());
  }
  lastBuildMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  impl_->buildTried = true;
  impl_->resetCrowd(mesh_.get());
}

void NavSystem::setMesh(std::unique_ptr<NavMesh> mesh) {
  mesh_ = std::move(mesh);
  // Null counts as a choice too: ensureMesh then builds nothing by itself, and the crowd stays
  // off.
  impl_->buildTried = true;
  impl_->resetCrowd(mesh_.get());
}

void NavSystem::sceneUnloaded(World&) {
  mesh_.reset();
  // Lets ensureMesh build again for whatever is loaded next.
  impl_->buildTried = false;
  impl_->resetCrowd(nullptr);
}

void NavSystem::addAgent(NavAgent& a) {
  if (a.entry_) return;
  // Only registers the agent; place takes the crowd slot later, once there is a mesh. The entry is
  // allocated on its own so that its address stays fixed while the list grows, as a.entry_ and the
  // crowd's userData point to it.
  auto e = std::make_unique<AgentEntry>();
  e->agent = &a;
  a.entry_ = e.get();
  impl_->agents.push_back(std::move(e));
}

void NavSystem::removeAgent(NavAgent& a) {
  AgentEntry* e = a.entry_;
  if (!e) return;
  // The slot goes first, since its userData points to the entry erased below.
  if (e->index >= 0 && impl_->crowd) impl_->crowd->removeAgent(e->index);
  a.entry_ = nullptr;
  auto& list = impl_->agents;
  list.erase(std::remove_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; }), list.end());
}

// --- the crowd ---------------------------------------------------------------------------------

void NavSystem::Impl::resetCrowd(const NavMesh* mesh) {
  // dtFreeCrowd accepts null, so the first call needs no check.
  dtFreeCrowd(crowd);
  crowd = nullptr;
  for (auto& e : agents) {
    // Old indexes mean nothing in a new crowd; -1 makes updateCrowd place the agent afresh.
    e->index = -1;
    e->moving = e->approach = e->hasPath = false;
    e->remaining = 0.0f;
    e->speed = -1;
  }
  // An empty mesh leaves the crowd null, which ensureMesh reports as false.
  if (!mesh || mesh->empty()) return;
  crowd = dtAllocCrowd();
  // The crowd is sized for agents of at least 2 m radius: an agentRadius of 0.5 gives 2, one of
  // 1.5 gives 3.
  crowd->init(kMaxAgents, std::max(2.0f, mesh->config().agentRadius * 2.0f), mesh->data().nav);
  // Filter 0 is the one each agent uses, through queryFilterType in pushParams.
  crowd->getEditableFilter(0)->setIncludeFlags(detail::kWalkFlag);
  crowd->getEditableFilter(0)->setExcludeFlags(0);
  // Avoidance qualities 1..3 of NavAgent map to these sampling set-ups.
  const int depths[3] = {1, 2, 3};
  for (int i = 0; i < 3; ++i) {
    dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(0);
    p.velBias = 0.5f;
    p.adaptiveDivs = i == 2 ? 7 : 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = static_cast<unsigned char>(depths[i]);
    crowd->setObstacleAvoidanceParams(i, &p);
  }
}

void NavSystem::Impl::pushParams(AgentEntry& e) {
  const NavAgent& a = *e.agent;
  if (a.speed == e.speed && a.acceleration == e.accel && a.radius == e.radius && a.height == e.height &&
      a.avoidanceQuality == e.quality)
    return;
  dtCrowdAgentParams p{};
  p.radius = std::max(0.05f, a.radius);
  p.height = std::max(0.1f, a.height);
  p.maxAcceleration = std::max(0.0f, a.acceleration);
  p.maxSpeed = std::max(0.0f, a.speed);
  // A radius of 0.5 looks for neighbours and walls within 6 m and for path shortcuts within 15 m.
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
  if (a.avoidanceQuality > 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  // Quality 1 to 3 becomes set-up 0 to 2, and higher values stay at 2. Quality 0 also gives 0, but
  // without the avoidance flag set above it has no effect.
  p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(a.avoidanceQuality - 1, 0, 2));
  p.queryFilterType = 0;
  p.userData = &e;
  if (e.index >= 0) crowd->updateAgentParameters(e.index, &p);
  // Stores the raw values, not the clamped ones: a radius of 0.01 is sent as 0.05, yet must
  // compare equal next time or it would be sent on each update.
  e.speed = a.speed;
  e.accel = a.acceleration;
  e.radius = a.radius;
  e.height = a.height;
  e.quality = a.avoidanceQuality;
}

bool NavSystem::Impl::place(AgentEntry& e, const NavMesh& mesh) {
  if (!crowd) return false;
  const NavAgent& a = *e.agent;
  glm::vec3 p;
  const dtPolyRef ref = mesh.data().nearest(a.transform().position() - glm::vec3(0, a.baseOffset, 0), kPlaceExtents, p);
  if (!ref) return false;
  // Forces pushParams past its early return, so that the provisional size below is replaced by the
  // agent's own settings.
  e.speed = -1;
  dtCrowdAgentParams params{};
  params.radius = 0.5f;
  params.height = 2.0f;
  e.index = crowd->addAgent(&p.x, &params);
  // Negative when all kMaxAgents slots are taken; updateCrowd tries again on its next run.
  if (e.index < 0) return false;
  pushParams(e);
  // addAgent searches for a polygon by itself; pinning makes the agent stand on the one found
  // above.
  pin(*crowd->getEditableAgent(e.index), ref, p);
  e.stamp = a.transform().changeStamp();
  return true;
}

// Builds only if no mesh is held and none was built or set since the last unload. The result says
// whether a crowd exists, so it is false for an empty mesh.
bool NavSystem::ensureMesh() {
  if (!mesh_ && !impl_->buildTried) rebuild();
  return impl_->crowd != nullptr;
}

void NavSystem::animate(World&, float dt) { updateCrowd(dt); }

void NavSystem::updateCrowd(float dt) {
  Impl& m = *impl_;
  // Agents are checked first, so a world without them does not build a mesh here.
  if (m.agents.empty() || !ensureMesh()) return;
  const detail::NavMeshData& nd = mesh_->data();
  for (auto& up : m.agents) {
    AgentEntry& e = *up;
    if (e.index < 0 && !m.place(e, *mesh_)) continue;
    m.pushParams(e);
    dtCrowdAgent& ag = *m.crowd->getEditableAgent(e.index);
    const Transform& t = e.agent->transform();
    const glm::vec3 pos = t.position() - glm::vec3(0, e.agent->baseOffset, 0);
    if (t.changeStamp() != e.stamp) {
      // Something else moved the object: the agent follows, along the surface while on a path.
      if (e.moving) {
        // Slides the start of the corridor towards the object, so the route to the goal survives.
        // npos then takes the point actually reached, which a wall may keep away from the object.
        ag.corridor.movePosition(&pos.x, nd.query, &nd.filter);
        dtVcopy(ag.npos, ag.corridor.getPos());
      } else {
        glm::vec3 p;
        if (const dtPolyRef ref = nd.nearest(pos, kPlaceExtents, p, 0)) pin(ag, ref, p);
      }
      e.stamp = t.changeStamp();
    } else if (!e.moving) {
      // Idle agents hold where their object stands, whatever the crowd pushed.
      if (dtVdist2DSqr(ag.npos, &pos.x) > 1e-6f) {
        // Reached when more than 1 mm off, as 1e-6 is a squared distance. Height is not compared.
        glm::vec3 p;
        if (const dtPolyRef ref = nd.nearest(pos, kPlaceExtents, p, 0)) pin(ag, ref, p);
      }
      halt(ag);
    }
    // Runs before the crowd step, so neighbours react to the new position.
    if (e.approach) approachStep(e, ag, *mesh_, dt);
  }
  // With dt 0 the step is skipped, but the loops around it still keep agents and objects in line.
  if (dt > 0.0f) m.crowd->update(dt, nullptr);
  for (auto& up : m.agents) {
    AgentEntry& e = *up;
    if (e.index < 0) continue;
    dtCrowdAgent& ag = *m.crowd->getEditableAgent(e.index);
    NavAgent& a = *e.agent;
    if (!e.moving) {
      // The step may have given an idle agent speed by pushing it. Its object is not written, so
      // it stays put.
      halt(ag);
      if (e.hasPath && !e.approach) {
        // Measured after the push. With stopping distance 0 an agent halts within 0.05 m but
        // restarts only beyond 0.25 m, a gap that prevents constant stopping and starting.
        // agentStop clears hasPath, so a stopped agent does not restart.
        e.remaining = glm::distance(vec(ag.npos), e.target);
        if (e.remaining > a.stoppingDistance + kResume) {
          m.crowd->requestMoveTarget(e.index, e.targetRef, &e.target.x);
          e.moving = true;
        }
      }
      continue;
    }
    const glm::vec3 p = vec(ag.npos);
    writePosition(a, p);
    // Holds x and z, so v.y is the speed along z. Angles from atan2(x, z) are 0 along +z and grow
    // towards +x.
    const glm::vec2 v(ag.vel[0], ag.vel[2]);
    if (a.updateRotation && glm::length(v) > 0.1f && dt > 0.0f) {
      const float want = kb::pmath::atan2(v.x, v.y);
      const glm::vec3 f = a.transform().forward();
      const float have = kb::pmath::atan2(f.x, f.z);
      // Takes the short way round: from -3.0 to 3.0 radians the difference 6.0 becomes about
      // -0.28. The clamp then limits it to angularSpeed, 2.4 degrees for 120 per second at dt
      // 0.02.
      float turn = std::remainder(want - have, 6.2831853f);
      const float maxTurn = glm::radians(a.angularSpeed) * dt;
      turn = std::clamp(turn, -maxTurn, maxTurn);
      // Sets a pure yaw, so any pitch or roll of the object is lost.
      a.transform().setRotation(kb::pmath::angleAxis(have + turn, glm::vec3(0, 1, 0)));
    }
    e.remaining = remainingAlong(ag, e.target);
    // The hand-over needs a single corner that is the path's end, because approachStep heads
    // straight for the goal and cannot go round anything. With radius 0.5 it happens within 1 m.
    const bool lastLeg = ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END);
    if (e.remaining > std::max(a.stoppingDistance, kArrive) && lastLeg && e.remaining < 2.0f * a.radius) {
      // The crowd slows down and keeps its radius off the mesh edge near the goal: walk the rest.
      m.crowd->resetMoveTarget(e.index);
      e.moving = false;
      e.approach = true;
    } else if (e.remaining <= std::max(a.stoppingDistance, kArrive)) {
      m.crowd->resetMoveTarget(e.index);
      e.moving = false;
      if (a.stoppingDistance < kArrive) {
        pin(ag, e.targetRef, e.target);
        writePosition(a, e.target);
        e.remaining = 0.0f;
      }
      halt(ag);
    }
    e.stamp = a.transform().changeStamp();
  }
}

// --- agent operations --------------------------------------------------------------------------

bool NavSystem::agentSetDestination(NavAgent& a, const glm::vec3& target) {
  // Goal fields are written only after the path search succeeds, so a refused target leaves the
  // earlier goal running.
  AgentEntry* e = a.entry_;
  if (!e || !ensureMesh()) return false;
  if (e->index < 0 && !impl_->place(*e, *mesh_)) return false;
  detail::NavMeshData& nd = mesh_->data();
  glm::vec3 end;
  dtPolyRef endRef = nd.nearest(target, kPlaceExtents, end);
  if (!endRef) return false;
  const dtCrowdAgent& ag = *impl_->crowd->getAgent(e->index);
  const dtPolyRef startRef = ag.corridor.getFirstPoly();
  const glm::vec3 start = vec(ag.npos);
  NavPathStatus status = NavPathStatus::Complete;
  if (nd.islandOf(startRef) != nd.islandOf(endRef)) {
    // Unreachable: head for the reachable point nearest the goal.
    status = NavPathStatus::Partial;
    endRef = nd.nearestReachable(target, startRef, end);
    if (!endRef) return false;
  }
  constexpr int kMaxPolys = 1024;
  dtPolyRef polys[kMaxPolys];
  int n = 0;
  if (dtStatusFailed(nd.query->findPath(startRef, endRef, &start.x, &end.x, &nd.filter, polys, &n, kMaxPolys)) ||
      n == 0)
    return false;
  // findPath can succeed yet end on another polygon, when the goal is not reached or the 1024
  // entries are full. The goal then becomes the point of that last polygon closest to the target.
  if (polys[n - 1] != endRef) {
    status = NavPathStatus::Partial;
    endRef = polys[n - 1];
    nd.query->closestPointOnPoly(endRef, &target.x, &end.x, nullptr);
  }
  constexpr int kMaxCorners = 256;
  float corners[kMaxCorners * 3];
  int nc = 0;
  // Gives a remaining distance at once, before the crowd has planned its own route. The first
  // corner is the start itself and adds 0.
  nd.query->findStraightPath(&start.x, &end.x, polys, n, corners, nullptr, nullptr, &nc, kMaxCorners);
  float remaining = 0.0f;
  glm::vec3 prev = start;
  for (int i = 0; i < nc; ++i) {
    remaining += glm::distance(prev, vec(&corners[i * 3]));
    prev = vec(&corners[i * 3]);
  }
  // The same polygon and a point within 1 cm count as the same goal, so a caller may repeat a
  // destination every frame without restarting the route.
  const bool sameGoal =
      e->hasPath && (e->moving || e->approach) && e->targetRef == endRef && glm::distance(e->target, end) < 0.01f;
  e->target = end;
  e->targetRef = endRef;
  e->status = status;
  e->hasPath = true;
  e->remaining = remaining;
  if (sameGoal) return true;
  e->approach = false;
  // Already close enough: no crowd request is made, and only a small stopping distance moves the
  // object onto the goal.
  if (remaining <= std::max(a.stoppingDistance, kArrive)) {
    impl_->crowd->resetMoveTarget(e->index);
    e->moving = false;
    if (a.stoppingDistance < kArrive) {
      pin(*impl_->crowd->getEditableAgent(e->index), endRef, end);
      writePosition(a, end);
      e->stamp = a.transform().changeStamp();
      e->remaining = 0.0f;
    }
    return true;
  }
  impl_->crowd->requestMoveTarget(e->index, endRef, &end.x);
  e->moving = true;
  return true;
}

bool NavSystem::agentWarp(NavAgent& a, const glm::vec3& p) {
  AgentEntry* e = a.entry_;
  if (!e || !ensureMesh()) return false;
  glm::vec3 onMesh;
  // Checked before anything changes, so a failed search leaves the agent and its path alone.
  if (!mesh_->data().nearest(p, kPlaceExtents, onMesh)) return false;
  if (e->index >= 0) impl_->crowd->removeAgent(e->index);
  e->index = -1;
  e->moving = e->approach = e->hasPath = false;
  e->remaining = 0.0f;
  // Must come before place, which reads the object's position.
  writePosition(a, onMesh);
  return impl_->place(*e, *mesh_);
}

void NavSystem::agentStop(NavAgent& a) {
  AgentEntry* e = a.entry_;
  if (!e) return;
  if (e->index >= 0 && impl_->crowd) {
    impl_->crowd->resetMoveTarget(e->index);
    halt(*impl_->crowd->getEditableAgent(e->index));
  }
  e->moving = e->approach = e->hasPath = false;
  e->remaining = 0.0f;
}

// Zero during the final approach as well, since `moving` is off then and the crowd agent is
// halted.
glm::vec3 NavSystem::agentVelocity(const NavAgent& a) const {
  const AgentEntry* e = a.entry_;
  if (!e || e->index < 0 || !impl_->crowd || !e->moving) return glm::vec3(0.0f);
  return vec(impl_->crowd->getAgent(e->index)->vel);
}

}  // namespace kb
