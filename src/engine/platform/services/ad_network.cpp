/*
 * Forwards to the current world's AdServices, wrapping the caller's callback, which may be empty,
 * so that it receives a default status.
 */
#include "engine/platform/services/ad_network.h"

#include "engine/platform/services/ad_services.h"

namespace kb {

void AdNetwork::initialize(std::function<void(const InitializationStatus&)> onComplete) {
  AdServices::current().networkInitialized([cb = std::move(onComplete)] {
    if (cb) cb(InitializationStatus{});
  });
}

bool AdNetwork::isInitialized() { return AdServices::current().networkReady(); }

}  // namespace kb
