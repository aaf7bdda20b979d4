/*
 * Forwards an agent's movement commands to the NavSystem of its world and answers simple queries
 * straight from the agent's crowd entry. The entry_ pointer joins the two sides and is only read
 * here: while it is null, commands do nothing or return false and queries return neutral values.
 * Enabling asks the system to add the agent; disabling, destroying and the destructor all end in
 * the same removal.
 */
#include "engine/nav/nav_agent.h"

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/nav/detail/nav_impl.h"
#include "engine/nav/nav_system.h"

namespace kb {

NavAgent::~NavAgent() {
  if (entry_) onDestroy();
}

bool NavAgent::setDestination(const glm::vec3& target) {
  NavSystem* ns = NavSystem::of(world());
  return entry_ && ns && ns->agentSetDestination(*this, target);
}

// Without a path this is the object's own position, so a caller measuring the distance to go gets
// zero.
glm::vec3 NavAgent::destination() const { return entry_ && entry_->hasPath ? entry_->target : transform().position(); }

float NavAgent::remainingDistance() const { return entry_ && entry_->hasPath ? entry_->remaining : 0.0f; }

bool NavAgent::hasPath() const { return entry_ && entry_->hasPath; }

NavPathStatus NavAgent::pathStatus() const {
  return entry_ && entry_->hasPath ? entry_->status : NavPathStatus::Invalid;
}

bool NavAgent::warp(const glm::vec3& p) {
  NavSystem* ns = NavSystem::of(world());
  return entry_ && ns && ns->agentWarp(*this, p);
}

void NavAgent::stop() {
  if (NavSystem* ns = entry_ ? NavSystem::of(world()) : nullptr) ns->agentStop(*this);
}

glm::vec3 NavAgent::velocity() const {
  NavSystem* ns = entry_ ? NavSystem::of(world()) : nullptr;
  return ns ? ns->agentVelocity(*this) : glm::vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const { return entry_ && entry_->index >= 0; }

void NavAgent::onEnable() {
  if (NavSystem* ns = NavSystem::of(world())) ns->addAgent(*this);
}

// onDestroy comes through here too, perhaps after a disable, so an agent without an entry returns
// before world() is asked.
void NavAgent::onDisable() {
  if (!entry_) return;
  if (NavSystem* ns = NavSystem::of(world())) ns->removeAgent(*this);
}

void NavAgent::onDestroy() { onDisable(); }

void NavAgent::describe(TypeBuilder<NavAgent>& t) {
  t.field("speed", &NavAgent::speed)
      .field("acceleration", &NavAgent::acceleration)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height)
      .field("baseOffset", &NavAgent::baseOffset)
      .field("updateRotation", &NavAgent::updateRotation)
      .field("avoidanceQuality", &NavAgent::avoidanceQuality);
}

}  // namespace kb
