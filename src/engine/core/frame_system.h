#pragma once
// FrameSystem: an engine module's entry points into the frame (physics, animation, input, audio,
// the trace, rendering). Systems are called in ascending `order` within each phase; see
// docs/frame.md for where each phase sits in the frame.
namespace kb {

class World;

class FrameSystem {
 public:
  explicit FrameSystem(int order = 0) : order_(order) {}
  virtual ~FrameSystem() = default;
  int order() const { return order_; }

  virtual void beginFrame(World&) {}                // step 1: input for this frame
  virtual void beforePhysicsStep(World&, float) {}  // step 4, after fixedUpdate hooks
  virtual void physicsStep(World&, float) {}        // step 4: simulate and report contacts
  virtual void afterPhysicsStep(World&) {}          // step 4, after nextFixedStep routines
  virtual void animate(World&, float) {}            // step 7
  virtual void afterLateUpdate(World&) {}           // after step 8: sampling of values
  virtual void endFrame(World&) {}                  // after step 9
  virtual void render(World&) {}                    // step 10 (windowed runs)
  // A scene has been unloaded and the next one is about to be built.
  virtual void sceneUnloaded(World&) {}

 private:
  int order_;
};

}  // namespace kb
