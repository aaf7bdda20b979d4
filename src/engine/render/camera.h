#pragma once
// Camera: a view into the world, drawn each rendered frame. The camera looks along its object's
// forward axis (+z) with +y up; the picture has +x to the right (left-handed view).
//
// Cameras draw in ascending `depth`; each clears its own viewport first (sky or plain colour).
// The main camera is the first enabled camera with `isMain` set; a minimap is a second camera
// with a small `viewport`, a greater depth and usually `orthographic` set.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace kb {

class Camera : public Behaviour {
 public:
  enum class Clear : std::uint8_t { Sky, Color, DepthOnly };

  float fieldOfView = 60.0f;    // vertical, degrees
  float nearClipPlane = 0.1f;   // metres
  float farClipPlane = 300.0f;  // metres
  bool isMain = false;
  bool orthographic = false;
  float orthographicSize = 10.0f;  // half the view height in metres, when orthographic
  // Normalised viewport (x, y, width, height), origin at the window's bottom-left corner.
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  Clear clearFlags = Clear::Sky;
  glm::vec4 clearColor{0.2f, 0.25f, 0.3f, 1.0f};
  float depth = 0.0f;
  // Layers (0-31) this camera does not draw: the minimap's markers live on a layer the views of the
  // world leave out, so they show on the map only, wherever the player looks.
  std::vector<int> hiddenLayers;
  // A turn of the picture on top of the object's rotation, for effects that must not move what the
  // game reads from the camera's object (its position, its forward axis): a shake of the view.
  // The eye stays where the object is. Not saved with the scene.
  glm::quat viewOffset{1.0f, 0.0f, 0.0f, 0.0f};

  static void describe(TypeBuilder<Camera>& t);

  // The main camera of the current world, or nullptr.
  static Camera* main();
  // hiddenLayers as a bit set (numbers outside 0-31 name no layer and are ignored).
  std::uint32_t hiddenLayerBits() const;

  // The rotation the picture is drawn with: the object's, turned by viewOffset.
  glm::quat viewRotation() const;
  // Matrices for a target of `aspect` = width / height (of this camera's viewport).
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
};

}  // namespace kb
