#pragma once
// HouseAdPresenter: draws the house ads of the stand-in ad services as scene objects kept across
// scenes: an interstitial is a full-screen card advertising one of the game's levels or modes,
// whose close button ("AdCloseButton") appears after the close delay; a banner is a kBannerSize
// strip at the top (or bottom) centre of a canvas that expands from the 1280×720 reference like
// the HUD's, so the strip the HUD keeps clear for it holds it on every window shape. Objects are
// made and removed at the end of a frame.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kb {

class AdServices;
class SceneObject;
struct AdCard;

class HouseAdPresenter {
 public:
  // The banner's size in canvas units (the reference layout is 1280×720, expanded).
  static constexpr glm::vec2 kBannerSize{360.0f, 56.0f};

  explicit HouseAdPresenter(AdServices& services) : services_(services) {}
  HouseAdPresenter(const HouseAdPresenter&) = delete;
  HouseAdPresenter& operator=(const HouseAdPresenter&) = delete;

  void present(const AdCard& card);
  void dismiss(int cardId) { dismissed_.push_back(cardId); }
  // Once a frame: builds new cards, shows close buttons that are due, removes dismissed cards.
  void update();

  // The card's scene object, once built (tests, the window's own checks).
  SceneObject* objectOf(int cardId) const;
  // The advertised line of an interstitial: cycles through the game's levels and modes.
  static const std::string& pitchFor(int cardId);

 private:
  struct Shown {
    SceneObject* root = nullptr;
    SceneObject* closeButton = nullptr;
  };
  void build(const AdCard& card);

  AdServices& services_;
  std::vector<int> pending_, dismissed_;
  std::map<int, Shown> shown_;
};

}  // namespace kb
