#include "app/sound_requests.h"

namespace app {
// Until the sound manager is linked in, requests go nowhere.
void requestEffect(int) {}
}  // namespace app
