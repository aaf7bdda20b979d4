// PhysicsWorld: reading contacts after a step and calling the trigger and collision hooks.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/detail/physics_impl.h"

namespace kb {

using detail::BodyEntry;
using detail::colliderAt;
using detail::ColliderEntry;
using detail::Proxy;
using detail::toGlm;
using detail::TriggerEvent;
using detail::TriggerPair;

namespace {

using ObjectPair = std::pair<std::uint64_t, std::uint64_t>;  // registration orders, first < second

// A body answers with its own number whichever of its colliders touches, so a crate made of three
// boxes resting on one floor collider forms a single object pair.
std::uint64_t orderOf(const Proxy& p) { return p.kind == Proxy::Kind::Body ? p.body->order : p.collider->order; }

// Null for a static collider, and also while the body entry holds no component.
SceneObject* bodyObjectOf(const Proxy& p) { return p.body && p.body->body ? &p.body->body->object() : nullptr; }

// Only rigid bodies carry a velocity; upcast gives null for other collision objects, which count
// as standing still.
glm::vec3 velocityOf(const btCollisionObject* o) {
  if (const btRigidBody* rb = btRigidBody::upcast(o)) return toGlm(rb->getLinearVelocity());
  return glm::vec3(0.0f);
}

// Orders by registration number rather than by pointer, so the order of events does not depend on
// memory addresses. The sort and both binary searches in collectContacts must use this same order.
bool pairLess(const TriggerPair& x, const TriggerPair& y) {
  return x.aOrder != y.aOrder ? x.aOrder < y.aOrder : x.bOrder < y.bOrder;
}

// Accepts null and destroyed objects and does nothing for them. Each behaviour is checked right
// before its own call, so one that an earlier hook has just disabled is skipped in the same pass.
template <class Fn>
void forEachBehaviour(SceneObject* o, Fn fn) {
  if (!o || o->isDestroyed()) return;
  // By index: a hook may add components.
  for (std::size_t i = 0; i < o->components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
    if (b && !b->isDestroyed() && b->isActiveAndEnabled()) fn(*b);
  }
}

// Whether a behaviour on `o` reads onCollisionStay (the base hook clears its flag on first call).
bool readsCollisionStay(SceneObject* o) {
  // Asked while an event is being built, so that a lasting contact nobody listens to costs no
  // contact list.
  if (!o || o->isDestroyed()) return false;
  for (const auto& c : o->components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && !b->isDestroyed() && b->isActiveAndEnabled() && b->hasHook(Behaviour::kCollisionStay)) return true;
  }
  return false;
}

// One side's contact point as a Bullet manifold records it.
struct RawContact {
  ObjectPair key;
  const btCollisionObject* objects[2];  // in the key's order
  // c0 rides objects[0] and c1 rides objects[1]; the three are swapped together when the key is
  // put in order.
  Collider* c0;
  Collider* c1;
  // The normal points towards side 0; the event for side 1 negates it.
  glm::vec3 point, normalOn0;
  // Negative when the two surfaces overlap.
  float separation;
};

}  // namespace

// Notes the body objects at queueing time, through the colliders' current entries. Delivery then
// relies on these stored pointers and no longer needs a collider to be linked to its body.
TriggerEvent PhysicsWorld::Impl::makeEvent(TriggerEvent::Kind k, Collider* a, Collider* b) const {
  TriggerEvent e{k, a, b, nullptr, nullptr};
  if (a->entry_ && a->entry_->owner) e.aBody = &a->entry_->owner->body->object();
  if (b->entry_ && b->entry_->owner) e.bBody = &b->entry_->owner->body->object();
  return e;
}

// Turns the manifolds of the step into queued events by comparing them with triggerPairs and
// touching, the sets kept from the step before. It calls no hooks itself; dispatchEvents does that
// once the queues are complete.
void PhysicsWorld::Impl::collectContacts() {
  std::vector<TriggerPair> overlaps;
  std::vector<RawContact> contacts;
  const int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* mf = dispatcher->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = mf->getBody0();
    const btCollisionObject* o1 = mf->getBody1();
    auto* p0 = static_cast<const Proxy*>(o0->getUserPointer());
    auto* p1 = static_cast<const Proxy*>(o1->getUserPointer());
    if (!p0 || !p1) continue;
    const bool trigger = p0->kind == Proxy::Kind::Trigger || p1->kind == Proxy::Kind::Trigger;
    for (int k = 0; k < mf->getNumContacts(); ++k) {
      const btManifoldPoint& pt = mf->getContactPoint(k);
      // Bullet keeps manifold points across small gaps too. A point at 0.004 counts as touching,
      // one at 0.02 does not, and a negative distance always does.
      if (pt.getDistance() > PhysicsWorld::kContactSlop) continue;
      // The point's index selects the part when the object is a body built from several colliders.
      Collider* c0 = colliderAt(*p0, pt.m_index0);
      Collider* c1 = colliderAt(*p1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      if (trigger) {
        // Triggers are paired collider by collider, not body by body, so two colliders of one body
        // that enter the same trigger give two events.
        const std::uint64_t n0 = c0->entry_->order, n1 = c1->entry_->order;
        // The lower number goes first: colliders 7 and 3 are stored as (3, 7) whichever way round
        // Bullet lists them, so the pair matches itself at the next step.
        overlaps.push_back(n0 < n1 ? TriggerPair{c0, c1, n0, n1} : TriggerPair{c1, c0, n1, n0});
        continue;
      }
      // Solid contacts are keyed by body where there is one, unlike the trigger pairs above.
      const std::uint64_t n0 = orderOf(*p0), n1 = orderOf(*p1);
      const bool swap = n1 < n0;
      RawContact rc;
      rc.key = swap ? ObjectPair{n1, n0} : ObjectPair{n0, n1};
      rc.objects[0] = swap ? o1 : o0;
      rc.objects[1] = swap ? o0 : o1;
      rc.c0 = swap ? c1 : c0;
      rc.c1 = swap ? c0 : c1;
      // Halfway between the points on the two surfaces, so both sides are told the same position.
      rc.point = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
      // Bullet's normal points from body 1 towards body 0 of the manifold.
      rc.normalOn0 = swap ? -toGlm(pt.m_normalWorldOnB) : toGlm(pt.m_normalWorldOnB);
      rc.separation = pt.getDistance();
      contacts.push_back(rc);
    }
  }

  // Triggers: enter for new pairs, stay for kept ones, exit for pairs gone.
  std::sort(overlaps.begin(), overlaps.end(), pairLess);
  // One pair can have several contact points; sorting has put the copies side by side, and one is
  // kept.
  overlaps.erase(std::unique(overlaps.begin(), overlaps.end()), overlaps.end());
  std::vector<TriggerEvent> exits;
  for (const TriggerPair& p : overlaps)
    pendingEvents.push_back(makeEvent(std::binary_search(triggerPairs.begin(), triggerPairs.end(), p, pairLess)
                                          ? TriggerEvent::Kind::Stay
                                          : TriggerEvent::Kind::Enter,
                                      p.a, p.b));
  // With (1,2) and (1,5) kept from the last step and (1,5) and (2,4) found now, the queue gets
  // Stay for (1,5), Enter for (2,4), then Exit for (1,2).
  for (const TriggerPair& p : triggerPairs)
    if (!std::binary_search(overlaps.begin(), overlaps.end(), p, pairLess))
      pendingEvents.push_back(makeEvent(TriggerEvent::Kind::Exit, p.a, p.b));
  // Must follow both loops, which still compare against the old set. The new one is already
  // sorted, as the next step's searches require.
  triggerPairs = std::move(overlaps);

  // Collisions: onCollisionEnter for object pairs that begin touching, onCollisionStay for pairs
  // that touched at the last step too (only when a behaviour on a recipient reads it).
  std::stable_sort(contacts.begin(), contacts.end(),
                   [](const RawContact& a, const RawContact& b) { return a.key < b.key; });
  // Filled in ascending key order with each key once, because contacts is sorted and a whole run
  // is consumed at a time. That lets the next step search it as touching.
  std::vector<ObjectPair> now;
  for (std::size_t i = 0; i < contacts.size();) {
    std::size_t j = i;
    while (j < contacts.size() && contacts[j].key == contacts[i].key) ++j;
    const ObjectPair key = contacts[i].key;
    now.push_back(key);
    const bool began = !std::binary_search(touching.begin(), touching.end(), key);
    const btCollisionObject* const* side = contacts[i].objects;
    // Each pair yields up to two events, one told from each side, with self and other exchanged.
    for (int s = 0; s < 2; ++s) {
      const Proxy& self = *static_cast<const Proxy*>(side[s]->getUserPointer());
      const Proxy& other = *static_cast<const Proxy*>(side[1 - s]->getUserPointer());
      detail::CollisionEvent ev;
      ev.stay = !began;
      // An object that holds both the body and a collider is listed once, so its hooks run once
      // per event.
      auto addRecipient = [&](SceneObject* o) {
        if (std::find(ev.recipients.begin(), ev.recipients.end(), o) == ev.recipients.end()) ev.recipients.push_back(o);
      };
      if (SceneObject* bo = bodyObjectOf(self)) addRecipient(bo);
      for (std::size_t k = i; k < j; ++k) addRecipient(&(s == 0 ? contacts[k].c0 : contacts[k].c1)->object());
      // Only stay events may be dropped for lack of a reader; enter events are queued regardless.
      if (ev.stay && !std::any_of(ev.recipients.begin(), ev.recipients.end(), readsCollisionStay)) continue;
      Collision& col = ev.collision;
      for (std::size_t k = i; k < j; ++k) {
        const RawContact& rc = contacts[k];
        ContactPoint cp;
        cp.thisCollider = s == 0 ? rc.c0 : rc.c1;
        cp.otherCollider = s == 0 ? rc.c1 : rc.c0;
        cp.point = rc.point;
        // Points from the other side towards the receiving one.
        cp.normal = s == 0 ? rc.normalOn0 : -rc.normalOn0;
        cp.separation = rc.separation;
        col.contacts.push_back(cp);
      }
      // A run holds at least one contact, so front() exists. The stable sort makes it the first
      // one Bullet listed for this pair.
      col.collider = col.contacts.front().otherCollider;
      col.rigidBody = other.kind == Proxy::Kind::Body ? other.body->body : nullptr;
      col.object = col.rigidBody ? &col.rigidBody->object() : &col.collider->object();
      col.transform = &col.object->transform();
      // Velocity of the other side as seen from this one: a body falling at (0, -3, 0) onto a
      // static floor gets (0, 3, 0).
      col.relativeVelocity = velocityOf(side[1 - s]) - velocityOf(side[s]);
      pendingCollisions.push_back(std::move(ev));
    }
    i = j;
  }
  // A pair that no longer touches simply drops out here; no collision event is queued for its end.
  touching = std::move(now);
}

void PhysicsWorld::Impl::dispatchEvents() {
  // A hook that disables a collider comes back here through colliderLeaving. The nested call
  // returns at once and the loop already running delivers the new events.
  if (dispatching) return;
  dispatching = true;
  while (nextEvent < pendingEvents.size()) {
    // Copied, because a hook may append to pendingEvents and move its storage. The index advances
    // before the hooks run, so colliderLeaving sees this event as delivered.
    const TriggerEvent e = pendingEvents[nextEvent++];
    auto send = [&](SceneObject* to, Collider& other) {
      forEachBehaviour(to, [&](Behaviour& b) {
        switch (e.kind) {
          case TriggerEvent::Kind::Enter:
            b.onTriggerEnter(other);
            break;
          case TriggerEvent::Kind::Stay:
            b.onTriggerStay(other);
            break;
          case TriggerEvent::Kind::Exit:
            b.onTriggerExit(other);
            break;
        }
      });
    };
    send(&e.a->object(), *e.b);
    // The body's object hears of it too, unless it is the collider's own object, which has just
    // been told.
    if (e.aBody && e.aBody != &e.a->object()) send(e.aBody, *e.b);
    send(&e.b->object(), *e.a);
    if (e.bBody && e.bBody != &e.b->object()) send(e.bBody, *e.a);
  }
  pendingEvents.clear();
  nextEvent = 0;
  // Taken out of the member first, so the list being walked stays untouched by whatever the hooks
  // cause.
  std::vector<detail::CollisionEvent> collisions = std::move(pendingCollisions);
  pendingCollisions.clear();
  for (const auto& ev : collisions)
    for (SceneObject* o : ev.recipients)
      forEachBehaviour(o, [&](Behaviour& b) {
        if (!ev.stay)
          b.onCollisionEnter(ev.collision);
        else if (b.hasHook(Behaviour::kCollisionStay))
          b.onCollisionStay(ev.collision);
      });
  // Has to be cleared before the call below, which would otherwise return without delivering
  // anything.
  dispatching = false;
  // Exits raised by the hooks themselves (a collider disabled inside a trigger).
  if (!pendingEvents.empty()) dispatchEvents();
}

// Erases only from nextEvent onwards, which leaves the index valid when this runs inside a hook.
void PhysicsWorld::Impl::colliderLeaving(Collider& c, bool notify) {
  // Events not yet delivered that name this collider are void; its overlaps end now.
  pendingEvents.erase(
      std::remove_if(pendingEvents.begin() + static_cast<std::ptrdiff_t>(nextEvent), pendingEvents.end(),
                     [&](const TriggerEvent& e) { return e.a == &c || e.b == &c; }),
      pendingEvents.end());
  // Filtering in order keeps triggerPairs sorted for the searches of the next step.
  std::vector<TriggerPair> kept;
  for (const TriggerPair& p : triggerPairs) {
    if (p.a == &c || p.b == &c) {
      // makeEvent reads the collider's entry, so the body's object is reached only if the collider
      // is still linked to it at this point.
      if (notify) pendingEvents.push_back(makeEvent(TriggerEvent::Kind::Exit, p.a, p.b));
    } else {
      kept.push_back(p);
    }
  }
  triggerPairs = std::move(kept);
  if (notify) dispatchEvents();
}

}  // namespace kb
