// PhysicsWorld: installation, registration of components and the mirror of the scene in Bullet.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/data_error.h"
#include "engine/core/world.h"
#include "engine/physics/detail/physics_impl.h"
#include "engine/physics/detail/shape_factory.h"

namespace kb {

using detail::BodyEntry;
using detail::ColliderEntry;
using detail::JointEntry;
using detail::Proxy;
using detail::toBt;
using detail::toGlm;

namespace {

// Decides which pairs of simulated objects meet at all: the layer switch, one body's own parts,
// static geometry among itself, and kinematic bodies against kinematic or static colliders.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld::Impl& i) : impl(i) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    // The rules come first, so a pair that may not meet is turned down without counting as
    // refused. A pair over the limit is turned down too and counted in `refused`, which
    // physicsStep turns into a DataError once Bullet returns.
    if (!meet(p0, p1)) return false;
    if (cache && cache->getNumOverlappingPairs() >= PhysicsWorld::kMaxOverlappingPairs) {
      ++refused;
      return false;
    }
    return true;
  }
  bool meet(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = static_cast<const Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<const Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    // Objects without a proxy are not filtered. The body test below also keeps a trigger from
    // reporting the body it rides, because a riding trigger carries that body in its proxy.
    if (!a || !b) return true;
    if (a->body && a->body == b->body) return false;
    if (!impl.layersCollide(a->layer, b->layer)) return false;
    const bool aTrigger = a->kind == Proxy::Kind::Trigger, bTrigger = b->kind == Proxy::Kind::Trigger;
    // A trigger needs a body on at least one side, and a kinematic one will do. A trigger with no
    // body above it therefore meets a kinematic body but not a static collider or another such
    // trigger.
    if (aTrigger || bTrigger) return a->body || b->body;
    // This reads `kinematicInSim`, the state the body was last built with, and not the component's
    // setting. buildBody brings it up to date before it adds the body and Bullet asks about its
    // pairs.
    const bool aDynamic = a->kind == Proxy::Kind::Body && !a->body->kinematicInSim;
    const bool bDynamic = b->kind == Proxy::Kind::Body && !b->body->kinematicInSim;
    return aDynamic || bDynamic;
  }
  const PhysicsWorld::Impl& impl;
  btOverlappingPairCache* cache = nullptr;
  mutable int refused = 0;  // pairs not kept because the cache held the most it may
};

// Solves every touch except those of colliders that do not push (`Collider::pushes`, a guard's
// strike box): those are reported like any other and never pushed apart, so a strike box switched
// on inside the hero does not fling him away.
class ContactSolver : public btSequentialImpulseConstraintSolver {
 public:
  btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                      btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                      btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override {
    // Bullet's own manifold array is left as it was, so a touch dropped here is still there to be
    // read after the step. `resize(0)` keeps the capacity for the next group.
    kept_.resize(0);
    for (int i = 0; i < numManifolds; ++i)
      if (pushes(*manifolds[i])) kept_.push_back(manifolds[i]);
    // The address of element 0 may not be taken from an empty array, so null goes in when no
    // manifold was kept. The constraints are passed on in full, so joints are solved either way.
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, kept_.size() ? &kept_[0] : nullptr,
                                                           kept_.size(), constraints, numConstraints, info, debugDrawer,
                                                           dispatcher);
  }

 private:
  // A manifold holds the touches of one pair of shapes, so its first point names both.
  static bool pushes(const btPersistentManifold& m) {
    if (m.getNumContacts() == 0) return true;
    const btManifoldPoint& pt = m.getContactPoint(0);
    auto side = [](const btCollisionObject* o, int index) {
      const auto* p = static_cast<const Proxy*>(o->getUserPointer());
      const Collider* c = p ? detail::colliderAt(*p, index) : nullptr;
      // A side whose collider cannot be found counts as pushing. One side that does not push is
      // enough to drop the manifold.
      return !c || c->pushes();
    };
    return side(m.getBody0(), pt.m_index0) && side(m.getBody1(), pt.m_index1);
  }
  btAlignedObjectArray<btPersistentManifold*> kept_;
};

// The offset already has the object's scale in it, so scale must not be applied again here. With
// centre (0,1,0) and scale 2 the offset is (0,2,0), and an unrotated object at (5,0,0) puts the
// Bullet origin at (5,2,0). writeBack does the reverse and has to change together with this.
btTransform poseOf(const Transform& t, const detail::Offset& off) {
  const glm::quat q = t.rotation();
  return toBt(t.position() + q * off.position, q * off.rotation);
}

// A root has depth 0. writeBack sorts by this number so that parents are written before their
// children.
int depthOf(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
  return d;
}

// The tolerance absorbs rounding in the world scale of a rotated hierarchy, which would otherwise
// rebuild shapes over and over. Per axis, 1.0 against 1.000001 is the same scale and 1.0 against
// 1.001 is not.
bool sameScale(const glm::vec3& a, const glm::vec3& b) {
  return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(1e-5f)));
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<ContactSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->setGravity(toBt(gravity));
  // Bullet then refreshes the boxes of active objects only. Static colliders are put to sleep in
  // buildStandalone, so pushTransforms has to call updateSingleAabb itself when one of them moves.
  dynamics->setForceUpdateAllAabbs(false);
  dynamics->getSolverInfo().m_numIterations = 20;
  auto pairs = std::make_unique<PairFilter>(*this);
  pairs->cache = dynamics->getPairCache();
  filter = std::move(pairs);
  // The pair cache keeps a plain pointer to the filter, while `filter` owns it. The filter in turn
  // refers to this Impl for the layer matrix.
  dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
  layerMatrix.fill(0xffffffffu);
}

PhysicsWorld::Impl::~Impl() {
  // Members are destroyed in reverse order of declaration, so the entries and their Bullet objects
  // would go before `dynamics`, which still points at them. They are taken out of it here first,
  // constraints before the bodies they link. Clearing `entry_` leaves components that outlive the
  // world unregistered instead of pointing at freed entries.
  for (auto& j : joints) {
    if (j->constraint) dynamics->removeConstraint(j->constraint.get());
    if (j->joint) j->joint->entry_ = nullptr;
  }
  for (auto& c : colliders) {
    if (c->object) dynamics->removeCollisionObject(c->object.get());
    if (c->collider) c->collider->entry_ = nullptr;
  }
  for (auto& b : bodies) {
    if (b->inWorld) dynamics->removeRigidBody(b->rb.get());
    if (b->body) b->body->entry_ = nullptr;
  }
}

std::uint64_t PhysicsWorld::Impl::touchProbe() {
  // The position does not change; the write is there to make the transform take a new stamp, which
  // syncIfMoved compares with the last one.
  probe.transform().setLocalPosition(glm::vec3(0.0f));
  return probe.transform().changeStamp();
}

// --- installation ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world, int order) : FrameSystem(order), world_(&world) {
  impl_ = std::make_unique<Impl>(*this);
  world.setService<PhysicsWorld>(this);
  world.addSystem(this);
  // Components enabled before the installation join now.
  for (const auto& o : world.objects()) {
    // What is skipped here is not in the simulation yet and joins through its own onEnable. Scene
    // order becomes registration order. A collider met before its body is no problem, since
    // ownership is not settled until the next rebuildStructure.
    if (!o->isLive() || o->isDestroyed() || !o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b || c->isDestroyed() || !b->enabled()) continue;
      if (auto* col = dynamic_cast<Collider*>(b))
        addCollider(*col);
      else if (auto* rb = dynamic_cast<RigidBody*>(b))
        addBody(*rb);
      else if (auto* j = dynamic_cast<ConeTwistJoint*>(b))
        addJoint(*j);
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  world_->removeSystem(this);
  // Another PhysicsWorld may have been installed since, and its service entry must stay.
  if (world_->service<PhysicsWorld>() == this) world_->setService<PhysicsWorld>(nullptr);
  impl_.reset();
}

PhysicsWorld* PhysicsWorld::of(const World& world) { return world.service<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::setGravity(const glm::vec3& g) {
  impl_->gravity = g;
  impl_->dynamics->setGravity(toBt(g));
  // Each body carries its own gravity, set in applyBodySettings, so the world's value alone does
  // not reach it. The rebuild keeps the velocities of bodies that are not kinematic.
  for (auto& b : impl_->bodies) b->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31)
    throw std::out_of_range("ignoreLayerCollision: layer " + std::to_string(a < 0 || a > 31 ? a : b) +
                            " is outside 0..31");
  Impl& m = *impl_;
  // Nothing to do when the switch already stands as asked, which spares the rebuild below.
  if (m.layersCollide(a, b) == !ignore) return;
  if (ignore) {
    // Both rows are written to keep the matrix symmetric, because layersCollide reads just the row
    // of its first argument. Ignoring 3 against 5 clears bit 5 of row 3 and bit 3 of row 5.
    m.layerMatrix[a] &= ~(1u << b);
    m.layerMatrix[b] &= ~(1u << a);
  } else {
    m.layerMatrix[a] |= 1u << b;
    m.layerMatrix[b] |= 1u << a;
  }
  // Pairs already found were filtered under the old switch: re-enter the objects concerned.
  for (auto& e : m.bodies)
    if (e->layer == a || e->layer == b) e->dirty = true;
  for (auto& e : m.colliders)
    if (e->layer == a || e->layer == b) e->dirty = true;
  m.structureDirty = true;
}

bool PhysicsWorld::layerCollisionIgnored(int a, int b) const {
  // Unlike the setter, an unknown layer is answered with false and not with an exception.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->layersCollide(a, b);
}

std::int64_t PhysicsWorld::stepCount() const { return impl_->steps; }
double PhysicsWorld::lastStepTime() const { return impl_->lastStepTime; }

// --- registration --------------------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
  if (c.entry_) return;
  // Checked before anything is registered, so the collider is left untouched when this throws.
  // Exactly `kMaxColliders` are accepted.
  if (impl_->colliders.size() >= kMaxColliders)
    throw DataError("the scene has more than " + std::to_string(kMaxColliders) + " colliders (\"" + c.object().name() +
                    "\" would be one more)");
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->layer = c.object().layer();
  // Colliders and bodies draw from the same counter, so a number names one entry of either kind.
  // `touching` depends on that.
  e->order = ++impl_->registered;
  c.entry_ = e.get();
  impl_->colliders.push_back(std::move(e));
  impl_->structureDirty = true;
}

void PhysicsWorld::removeCollider(Collider& c, bool notify) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Impl& m = *impl_;
  // Must come first, while the entry and its registration are still in place. The entry itself is
  // freed by the erase at the end, so every pointer to it has to be gone by then.
  m.colliderLeaving(c, notify);
  m.destroyStandalone(*e);
  if (BodyEntry* b = e->owner) {
    auto& mem = b->members;
    mem.erase(std::remove(mem.begin(), mem.end(), e), mem.end());
    // The body keeps its old shape until the next rebuild, and the part indices must go on
    // matching that shape's children. The part is therefore emptied, not erased, and colliderAt
    // returns null for it.
    for (auto& p : b->parts)
      if (p.collider == e) p.collider = nullptr;
    b->dirty = true;
    m.structureDirty = true;
  }
  c.entry_ = nullptr;
  e->collider = nullptr;
  auto& list = m.colliders;
  list.erase(std::remove_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; }), list.end());
}

void PhysicsWorld::colliderChanged(Collider& c) {
  if (!c.entry_) return;
  c.entry_->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::addBody(RigidBody& b) {
  if (b.entry_) return;
  auto e = std::make_unique<BodyEntry>();
  e->body = &b;
  e->layer = b.object().layer();
  // New entries start out dirty, so the next rebuildStructure builds the Bullet body. Until then
  // `rb` is null and `inWorld` is false.
  e->order = ++impl_->registered;
  b.entry_ = e.get();
  impl_->bodies.push_back(std::move(e));
  impl_->structureDirty = true;
  impl_->bodiesSorted = false;
  // Colliders below may now ride this body.
  for (auto& c : impl_->colliders) c->ownerCheck = true;
}

void PhysicsWorld::removeBody(RigidBody& b) {
  BodyEntry* e = b.entry_;
  if (!e) return;
  Impl& m = *impl_;
  // Constraints hold references to the Bullet body, so they go before it does. The joint entries
  // stay, and formJoints can form them again if the body returns.
  m.dropJoints(e);
  m.removeBodyFromSim(*e);
  for (auto& c : m.colliders)
    if (c->owner == e) {
      // A trigger riding this body has the entry in its proxy, so its object goes now. Clearing
      // `owner` matters as well, because rebuildStructure looks into the old owner's member list.
      // Being dirty, the collider then finds the next body up or becomes standalone.
      m.destroyStandalone(*c);
      c->owner = nullptr;
      c->dirty = true;
    }
  auto& t = m.touching;
  const std::uint64_t n = e->order;
  t.erase(std::remove_if(t.begin(), t.end(), [n](const auto& p) { return p.first == n || p.second == n; }), t.end());
  b.entry_ = nullptr;
  auto& list = m.bodies;
  list.erase(std::remove_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; }), list.end());
  m.structureDirty = true;
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
  if (!b.entry_) return;
  b.entry_->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::addJoint(ConeTwistJoint& j) {
  if (j.entry_) return;
  auto e = std::make_unique<JointEntry>();
  e->joint = &j;
  j.entry_ = e.get();
  impl_->joints.push_back(std::move(e));
  // Adding forms nothing yet: the flag sends the next sync through rebuildStructure, which ends in
  // formJoints.
  impl_->structureDirty = true;
}

void PhysicsWorld::removeJoint(ConeTwistJoint& j) {
  JointEntry* e = j.entry_;
  if (!e) return;
  if (e->constraint) impl_->dynamics->removeConstraint(e->constraint.get());
  j.entry_ = nullptr;
  auto& list = impl_->joints;
  list.erase(std::remove_if(list.begin(), list.end(), [e](const auto& p) { return p.get() == e; }), list.end());
}

// --- mirror of the scene -------------------------------------------------------------------

BodyEntry* PhysicsWorld::Impl::findOwner(const Collider& c) const {
  // The search starts at the collider's own object and takes the nearest registered body. A
  // RigidBody without an entry, such as a disabled one, is passed over and the search goes on
  // upwards.
  for (const SceneObject* o = &c.object(); o; o = o->parent())
    for (const auto& comp : o->components())
      if (auto* b = dynamic_cast<RigidBody*>(comp.get()))
        if (b->entry_) return b->entry_;
  return nullptr;
}

void PhysicsWorld::Impl::destroyStandalone(ColliderEntry& e) {
  // Solid parts of a body and colliders without primitives have no object, so this can be called
  // on any entry, and more than once.
  if (!e.object) return;
  const std::uint64_t n = e.order;
  touching.erase(
      std::remove_if(touching.begin(), touching.end(), [n](const auto& p) { return p.first == n || p.second == n; }),
      touching.end());
  // The order follows who points at whom: the world at the object, the object at its shape, a
  // compound at its children.
  dynamics->removeCollisionObject(e.object.get());
  e.object.reset();
  e.shape.reset();
  e.children.clear();
}

void PhysicsWorld::Impl::buildStandalone(ColliderEntry& e) {
  destroyStandalone(e);
  Collider& c = *e.collider;
  std::vector<ColliderShape> list;
  c.shapes(list);
  // A collider without primitives stays registered but has no object in the simulation. A later
  // shapeChanged brings it back here.
  if (list.empty()) return;
  const Transform& t = c.transform();
  e.scale = glm::abs(t.lossyScale());
  e.offset = {};
  if (list.size() == 1) {
    e.shape = detail::makeShape(list[0], e.scale);
    // A single primitive has no child transform to hold its centre and rotation, so they go into
    // the offset that poseOf applies. For a compound the offset stays at identity, since its
    // children are already placed.
    e.offset = {list[0].center * e.scale, list[0].rotation};
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(list.size()));
    for (const ColliderShape& s : list) {
      e.children.push_back(detail::makeShape(s, e.scale));
      compound->addChildShape(toBt(s.center * e.scale, s.rotation), e.children.back().get());
    }
    e.shape = std::move(compound);
  }
  e.trigger = c.isTrigger();
  e.layer = c.object().layer();
  e.proxy = Proxy{e.trigger ? Proxy::Kind::Trigger : Proxy::Kind::Static, e.owner, &e, e.layer};
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.get());
  // A trigger that rides a body moves with it and so is kinematic. Solid colliders get here only
  // without an owner, so they are static.
  int flags = e.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  e.object->setUserPointer(&e.proxy);
  e.object->setWorldTransform(poseOf(t, e.offset));
  dynamics->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  e.object->forceActivationState(e.owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  e.stamp = t.changeStamp();
}

void PhysicsWorld::Impl::removeBodyFromSim(BodyEntry& b) {
  if (!b.inWorld) return;
  dynamics->removeRigidBody(b.rb.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::buildBody(BodyEntry& b) {
  RigidBody& rbc = *b.body;
  const Transform& t = rbc.transform();
  // A rebuild reuses the Bullet body. Its velocities are saved here and put back below, so a
  // change of settings in mid-flight does not stop it.
  const bool existed = b.rb != nullptr;
  btVector3 keepVel(0, 0, 0), keepAng(0, 0, 0);
  if (existed) {
    keepVel = b.rb->getLinearVelocity();
    keepAng = b.rb->getAngularVelocity();
  }
  // The body leaves the world before its shape or layer changes. Adding it again at the end makes
  // Bullet look for its pairs anew and ask the filter about them.
  removeBodyFromSim(b);

  // The shape: one primitive on the body's own object goes in directly, with the centre of mass
  // at its centre; anything else becomes a compound about the body's origin.
  std::vector<std::unique_ptr<btCollisionShape>> oldChildren = std::move(b.children);
  // The Bullet body still points at the old shape until setCollisionShape below, so the old shape
  // and its children are held in locals until the method returns.
  std::unique_ptr<btCollisionShape> oldShape = std::move(b.shape);
  b.children.clear();
  b.parts.clear();
  b.partStamps.clear();
  b.scale = glm::abs(t.lossyScale());
  b.offset = {};
  std::vector<std::pair<detail::Part, ColliderShape>> prims;
  for (ColliderEntry* m : b.members) {
    std::vector<ColliderShape> list;
    m->collider->shapes(list);
    for (std::size_t i = 0; i < list.size(); ++i) prims.push_back({{m, static_cast<int>(i)}, list[i]});
  }
  // A body without solid colliders fails this test too. It gets an empty compound and is simulated
  // without touching anything.
  const bool direct = prims.size() == 1 && &prims[0].first.collider->collider->object() == &rbc.object();
  b.compound = !direct;
  if (direct) {
    b.shape = detail::makeShape(prims[0].second, b.scale);
    b.offset = {prims[0].second.center * b.scale, prims[0].second.rotation};
    b.parts.push_back(prims[0].first);
    b.partStamps.push_back(t.changeStamp());
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(prims.size()));
    const glm::vec3 bp = t.position();
    const glm::quat bqInv = glm::inverse(t.rotation());
    for (auto& [part, s] : prims) {
      const Transform& pt = part.collider->collider->transform();
      const glm::vec3 sc = glm::abs(pt.lossyScale());
      const glm::quat pq = pt.rotation();
      // `wp` is the primitive's centre in the world, under the scale of its own object. The child
      // pose is this seen from the body's position and rotation, without the body's scale. For an
      // unrotated body at (10,0,0) and an unrotated part at (10,2,0) with scale 2 and centre
      // (0,0.5,0), `wp` is (10,3,0) and the child sits at (0,3,0).
      const glm::vec3 wp = pt.position() + pq * (s.center * sc);
      b.children.push_back(detail::makeShape(s, sc));
      compound->addChildShape(toBt(bqInv * (wp - bp), bqInv * pq * s.rotation), b.children.back().get());
      b.parts.push_back(part);
      // One stamp per part, in the order of the children. pushTransforms compares them to find
      // parts that moved.
      b.partStamps.push_back(pt.changeStamp());
    }
    b.shape = std::move(compound);
  }

  if (!existed) {
    btRigidBody::btRigidBodyConstructionInfo info(rbc.mass(), nullptr, b.shape.get());
    b.rb = std::make_unique<btRigidBody>(info);
  } else {
    b.rb->setCollisionShape(b.shape.get());
  }
  b.layer = rbc.object().layer();
  b.proxy = Proxy{Proxy::Kind::Body, &b, nullptr, b.layer};
  b.rb->setUserPointer(&b.proxy);
  // Must run before the velocities are restored and before addRigidBody: it sets `kinematicInSim`,
  // which the lines below and the pair filter read, and the flag that keeps addRigidBody from
  // overwriting the body's gravity.
  applyBodySettings(b);
  const btTransform pose = poseOf(t, b.offset);
  b.rb->setWorldTransform(pose);
  // With both poses equal, Bullet sees no movement since the last step. For a kinematic body it
  // would otherwise turn the jump into a velocity.
  b.rb->setInterpolationWorldTransform(pose);
  b.rb->setLinearVelocity(b.kinematicInSim ? btVector3(0, 0, 0) : keepVel);
  b.rb->setAngularVelocity(b.kinematicInSim ? btVector3(0, 0, 0) : keepAng);
  b.rb->setInterpolationLinearVelocity(b.rb->getLinearVelocity());
  b.rb->setInterpolationAngularVelocity(b.rb->getAngularVelocity());
  dynamics->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.rb->forceActivationState(DISABLE_DEACTIVATION);
  b.inWorld = true;
  b.stamp = t.changeStamp();
  b.depth = depthOf(t);
  // The first build has no earlier pose, so both start at the current one. A rebuild keeps the
  // poses of the last two steps.
  if (!existed) {
    b.prevPos = b.curPos = t.position();
    b.prevRot = b.curRot = t.rotation();
  }
  // The depth may have changed, so writeBack has to sort again.
  bodiesSorted = false;
  b.dirty = false;
}

void PhysicsWorld::Impl::applyBodySettings(BodyEntry& b) {
  RigidBody& c = *b.body;
  btRigidBody& rb = *b.rb;
  const bool kinematic = c.isKinematic();
  // Read before setMassProps, which marks a body of zero mass as static. Writing these flags back
  // further down replaces that mark with the kinematic one.
  int flags = rb.getCollisionFlags();
  if (kinematic) {
    rb.setMassProps(0, btVector3(0, 0, 0));
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia(0, 0, 0);
    if (!b.parts.empty()) b.shape->calculateLocalInertia(c.mass(), inertia);
    // Bullet takes zero inertia to mean that the body cannot turn. A body without a usable shape
    // gets a tenth of its mass about each axis instead, so 10 kg gives 1.
    if (inertia.isZero()) inertia.setValue(c.mass() * 0.1f, c.mass() * 0.1f, c.mass() * 0.1f);
    rb.setMassProps(c.mass(), inertia);
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  }
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  // Without this flag addRigidBody would set the world's gravity over the value on the next line,
  // and `useGravity` would have no effect.
  rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.setGravity(c.useGravity() && !kinematic ? toBt(gravity) : btVector3(0, 0, 0));
  // Bullet's damping stays off because physicsStep applies drag and angular drag itself.
  rb.setDamping(0, 0);
  rb.setAngularFactor(btVector3(c.freezeRotationX() ? 0.0f : 1.0f, c.freezeRotationY() ? 0.0f : 1.0f,
                                c.freezeRotationZ() ? 0.0f : 1.0f));
  rb.setLinearFactor(btVector3(c.freezePositionX() ? 0.0f : 1.0f, c.freezePositionY() ? 0.0f : 1.0f,
                               c.freezePositionZ() ? 0.0f : 1.0f));
  b.kinematicInSim = kinematic;
  // Swept once a step moves it by half its bounding radius, with a sphere a little smaller than
  // the body so that resting contacts do not snag.
  btScalar radius = 0;
  if (c.continuousCollision() && !kinematic && !b.parts.empty()) {
    btVector3 centre;
    b.shape->getBoundingSphere(centre, radius);
  }
  // A bounding radius of 1 m gives a threshold of 0.5 and a swept sphere of 0.4. The radius stays
  // 0 for a body that is not to be swept, and a threshold of 0 turns the sweep off.
  rb.setCcdMotionThreshold(radius * 0.5f);
  rb.setCcdSweptSphereRadius(radius * 0.4f);
}

void PhysicsWorld::Impl::rebuildStructure() {
  // Cleared first because dropJoints sets it again during the rebuild; clearing it at the end
  // would lose that request.
  structureDirty = false;
  // Which body each collider rides; a change rebuilds both bodies concerned.
  for (auto& up : colliders) {
    ColliderEntry& e = *up;
    if (!e.dirty && !e.ownerCheck) continue;
    BodyEntry* owner = findOwner(*e.collider);
    e.ownerCheck = false;
    // A new body asks every collider to check its owner, but a collider whose owner is unchanged
    // is not rebuilt.
    if (!e.dirty && owner == e.owner) continue;
    // A trigger has an owner without being one of its members, so a body is rebuilt only when it
    // loses a solid part.
    if (e.owner && std::find(e.owner->members.begin(), e.owner->members.end(), &e) != e.owner->members.end()) {
      auto& mem = e.owner->members;
      mem.erase(std::remove(mem.begin(), mem.end(), &e), mem.end());
      e.owner->dirty = true;
    }
    destroyStandalone(e);
    e.owner = owner;
    e.trigger = e.collider->isTrigger();
    e.layer = e.collider->object().layer();
    if (owner && !e.trigger) {
      owner->members.push_back(&e);
      owner->dirty = true;
    } else {
      buildStandalone(e);
    }
    e.dirty = false;
  }
  // Bodies wait until every collider has settled, so each member list is complete and a body that
  // gained several parts is built once. Joints are dropped first, since their frames are relative
  // to a body origin that the rebuild may move.
  for (auto& b : bodies)
    if (b->dirty) {
      dropJoints(b.get());
      buildBody(*b);
    }
  formJoints();
}

void PhysicsWorld::Impl::pushTransforms() {
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    if (!b.inWorld) continue;
    const Transform& t = b.body->transform();
    // A change of layer does not show in the transform's stamp, so it is compared on each pass. It
    // takes a rebuild because the filter is asked when an object enters the simulation.
    if (b.body->object().layer() != b.layer) {
      dropJoints(&b);
      buildBody(b);
      formJoints();
      continue;
    }
    bool partsMoved = false;
    if (b.compound)
      for (std::size_t i = 0; i < b.parts.size(); ++i)
        if (b.parts[i].collider && b.parts[i].collider->collider->transform().changeStamp() != b.partStamps[i])
          partsMoved = true;
    const std::uint64_t stamp = t.changeStamp();
    if (stamp == b.stamp && !partsMoved) continue;
    if (!sameScale(glm::abs(t.lossyScale()), b.scale)) {
      dropJoints(&b);
      buildBody(b);
      formJoints();
      continue;
    }
    const btTransform pose = poseOf(t, b.offset);
    b.rb->setWorldTransform(pose);
    // Moving a dynamic body through its transform is a teleport: the interpolation pose follows
    // and the velocity stays. A kinematic body keeps its old interpolation pose, from which Bullet
    // derives its speed: 0.1 m in a step of 0.02 s carries what it touches at 5 m/s.
    if (!b.kinematicInSim) {
      b.rb->setInterpolationWorldTransform(pose);
      b.rb->activate(true);
    }
    if (partsMoved) {
      // Parts on other objects (an animated hand below the body) move relative to it.
      auto* compound = static_cast<btCompoundShape*>(b.shape.get());
      const glm::vec3 bp = t.position();
      const glm::quat bqInv = glm::inverse(t.rotation());
      std::vector<ColliderShape> list;
      for (std::size_t i = 0; i < b.parts.size(); ++i) {
        const detail::Part& part = b.parts[i];
        if (!part.collider) continue;
        const Transform& pt = part.collider->collider->transform();
        if (pt.changeStamp() == b.partStamps[i]) continue;
        list.clear();
        part.collider->collider->shapes(list);
        // The collider may now give fewer primitives than when the body was built. The child then
        // stays where it is until the rebuild.
        if (part.shape >= static_cast<int>(list.size())) continue;
        const ColliderShape& s = list[part.shape];
        const glm::quat pq = pt.rotation();
        const glm::vec3 wp = pt.position() + pq * (s.center * glm::abs(pt.lossyScale()));
        compound->updateChildTransform(static_cast<int>(i), toBt(bqInv * (wp - bp), bqInv * pq * s.rotation), false);
        b.partStamps[i] = pt.changeStamp();
      }
      // The calls above pass false to put off the compound's box, which is computed once here
      // after the last child has moved.
      compound->recalculateLocalAabb();
    }
    dynamics->updateSingleAabb(b.rb.get());
    b.stamp = stamp;
  }
  for (auto& up : colliders) {
    ColliderEntry& e = *up;
    if (!e.object) continue;
    const Transform& t = e.collider->transform();
    if (e.collider->object().layer() != e.layer) {
      buildStandalone(e);
      continue;
    }
    const std::uint64_t stamp = t.changeStamp();
    if (stamp == e.stamp) continue;
    if (!sameScale(glm::abs(t.lossyScale()), e.scale)) {
      buildStandalone(e);
      continue;
    }
    e.object->setWorldTransform(poseOf(t, e.offset));
    dynamics->updateSingleAabb(e.object.get());
    e.stamp = stamp;
  }
}

void PhysicsWorld::Impl::writeBack() {
  // Writing a parent moves its children along, so a child body has to be written after its parent
  // to end at its own simulated pose. The stable sort keeps bodies of equal depth in their
  // existing order.
  if (!bodiesSorted) {
    std::stable_sort(bodies.begin(), bodies.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    bodiesSorted = true;
  }
  for (auto& up : bodies) {
    BodyEntry& b = *up;
    if (!b.inWorld) continue;
    Transform& t = b.body->transform();
    b.prevPos = b.curPos;
    b.prevRot = b.curRot;
    // The scene leads a kinematic body, so its pose is read from the transform and nothing is
    // written.
    if (b.kinematicInSim) {
      b.curPos = t.position();
      b.curRot = t.rotation();
      continue;
    }
    const btTransform& pose = b.rb->getWorldTransform();
    // Undoes poseOf: the Bullet rotation is `q * offset.rotation`, so the offset is taken off on
    // the right, and the position needs the resulting `q`. In the example there, (5,2,0) minus
    // (0,2,0) gives back (5,0,0).
    const glm::quat q = glm::normalize(toGlm(pose.getRotation()) * glm::inverse(b.offset.rotation));
    const glm::vec3 p = toGlm(pose.getOrigin()) - q * b.offset.position;
    t.setPositionAndRotation(p, q);
    // The write has just changed the stamps of the body and of parts below it. Reading them again
    // keeps the next pushTransforms from taking the simulation's own movement for one made by the
    // scene.
    b.stamp = t.changeStamp();
    for (std::size_t i = 0; i < b.parts.size(); ++i)
      if (b.parts[i].collider) b.partStamps[i] = b.parts[i].collider->collider->transform().changeStamp();
    b.curPos = p;
    b.curRot = q;
    dynamics->updateSingleAabb(b.rb.get());
  }
}

void PhysicsWorld::Impl::dropJoints(BodyEntry* b) {
  for (auto& j : joints)
    if (j->constraint && (j->a == b || j->b == b)) {
      dynamics->removeConstraint(j->constraint.get());
      j->constraint.reset();
      j->a = j->b = nullptr;
      // Asks for another rebuildStructure, and with it another formJoints, in case the joint
      // cannot form again right away.
      structureDirty = true;
    }
}

void PhysicsWorld::Impl::formJoints() {
  for (auto& up : joints) {
    JointEntry& j = *up;
    // Joints already formed are left alone, so this can be called after any rebuild. One that
    // lacks a body or whose bodies are not in the world is passed over and tried again at the next
    // call.
    if (j.constraint || !j.joint->connectedBody) continue;
    ConeTwistJoint& c = *j.joint;
    RigidBody* own = c.getComponent<RigidBody>();
    if (!own || !own->entry_ || !c.connectedBody->entry_) continue;
    BodyEntry* a = own->entry_;
    BodyEntry* b = c.connectedBody->entry_;
    if (a == b || !a->inWorld || !b->inWorld) continue;
    const Transform& t = c.transform();
    glm::vec3 x = glm::length(c.axis) > 1e-6f ? glm::normalize(c.axis) : glm::vec3(1, 0, 0);
    // Removes the part of the swing axis that lies along the twist axis, so that the two are at
    // right angles as a rotation matrix needs.
    glm::vec3 y = c.swingAxis - x * glm::dot(c.swingAxis, x);
    // Reached when the two axes are parallel or the swing axis is zero. With both at (0,1,0),
    // `x.y` is 1, so world-style up is no help and `y` becomes (1,0,0), with `z` at (0,0,-1).
    if (glm::length(y) < 1e-6f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    const glm::quat local = glm::quat_cast(glm::mat3(x, y, z));
    // One frame in the world is expressed in each body's own space, so the joint starts without
    // error and the present pose is its rest pose. The bodies' Bullet poses are used because their
    // origin may be a centre of mass, not the object's position.
    const btTransform frame = toBt(t.transformPoint(c.anchor), t.rotation() * local);
    const btTransform fa = a->rb->getWorldTransform().inverse() * frame;
    const btTransform fb = b->rb->getWorldTransform().inverse() * frame;
    j.constraint = std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, fa, fb);
    // Bullet's first swing span is about the frame's z axis, the second about its y axis.
    j.constraint->setLimit(glm::radians(c.swing2Limit), glm::radians(c.swing1Limit), glm::radians(c.twistLimit));
    // Stiffer than Bullet's default error correction: a bone must not drift off its parent.
    for (int axis = 0; axis < 3; ++axis) j.constraint->setParam(BT_CONSTRAINT_ERP, 0.8f, axis);
    // True turns off collisions between the two linked bodies.
    dynamics->addConstraint(j.constraint.get(), true);
    j.a = a;
    j.b = b;
  }
}

void PhysicsWorld::Impl::sync() {
  // The structure comes first, so that pushTransforms finds each body and collider built. The
  // probe is read last, after the final change made here.
  if (structureDirty) rebuildStructure();
  pushTransforms();
  syncedStamp = touchProbe();
}

void PhysicsWorld::Impl::syncIfMoved() {
  const std::uint64_t s = touchProbe();
  // The probe's own write accounts for one stamp. If sync left 100, an untouched scene gives 101,
  // which is kept for the next comparison; one moved transform in between gives 102 and a full
  // sync.
  if (structureDirty || s != syncedStamp + 1)
    sync();
  else
    syncedStamp = s;
}

// --- the step --------------------------------------------------------------------------------

void PhysicsWorld::physicsStep(World& world, float dt) {
  Impl& m = *impl_;
  m.sync();
  for (auto& up : m.bodies) {
    BodyEntry& b = *up;
    RigidBody& c = *b.body;
    // Velocities and forces given to a body that cannot use them are dropped, so they do not break
    // loose when it becomes dynamic later.
    if (!b.inWorld || b.kinematicInSim) {
      c.velocitySet_ = c.angularVelocitySet_ = false;
      c.force_ = c.torque_ = glm::vec3(0.0f);
      continue;
    }
    btRigidBody& rb = *b.rb;
    // Constrained axes hold even against velocities set directly.
    if (c.velocitySet_) rb.setLinearVelocity(toBt(c.velocity_) * rb.getLinearFactor());
    if (c.angularVelocitySet_) rb.setAngularVelocity(toBt(c.angularVelocity_) * rb.getAngularFactor());
    c.velocitySet_ = c.angularVelocitySet_ = false;
    if (c.force_ != glm::vec3(0.0f)) rb.applyCentralForce(toBt(c.force_));
    if (c.torque_ != glm::vec3(0.0f)) rb.applyTorque(toBt(c.torque_));
    // Forces and torques last for one step, so a steady push has to be applied again before each.
    c.force_ = c.torque_ = glm::vec3(0.0f);
    // Dividing by `1 + drag * dt` keeps the factor between 0 and 1 however large the drag, so it
    // cannot reverse the motion. Drag 5 at 0.02 s leaves 1/1.1, about 91 % of the speed.
    if (c.drag() > 0.0f) rb.setLinearVelocity(rb.getLinearVelocity() * (1.0f / (1.0f + c.drag() * dt)));
    if (c.angularDrag() > 0.0f) rb.setAngularVelocity(rb.getAngularVelocity() * (1.0f / (1.0f + c.angularDrag() * dt)));
  }
  m.lastDt = dt;
  // Elapsed time and fixed step are both `dt`, so Bullet takes one substep of that length.
  m.dynamics->stepSimulation(dt, 1, dt);
  // Thrown before writeBack, so the scene's transforms keep the poses they had before this step.
  if (const auto* pairs = static_cast<const PairFilter*>(m.filter.get()); pairs->refused > 0)
    throw DataError("more than " + std::to_string(kMaxOverlappingPairs) + " pairs of colliders overlap (" +
                    std::to_string(m.colliders.size()) + " colliders): bodies are placed inside one another");
  // Poses, step count and time are brought up to date before events go out, so a hook called from
  // dispatchEvents sees the state after this step.
  m.writeBack();
  ++m.steps;
  m.lastStepTime = world.time();
  m.collectContacts();
  m.dispatchEvents();
}

}  // namespace kb
