/*
 * Keeps the lists of real and virtual cameras and picks the live virtual one by priority, then by
 * latest activation.
 */
#include "engine/camera/CameraRegistry.h"

#include <cstdint>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"

namespace engine {

CameraRegistry* CameraRegistry::Find() {
  return Runtime::HasCurrent() ? Runtime::Current().FindService<CameraRegistry>() : nullptr;
}

CameraRegistry& CameraRegistry::Get() { return Runtime::Current().Service<CameraRegistry>(); }

void CameraRegistry::Add(VirtualCamera* vcam) {
  // Removing first prevents a double entry and gives a camera that is added again the latest
  // activation. Numbers start at 1, which leaves 0 free for ActivationOf to mean "not listed".
  Remove(vcam);
  _virtual.push_back({vcam, ++_sequence});
}

void CameraRegistry::Remove(VirtualCamera* vcam) {
  std::erase_if(_virtual, [&](const Entry& e) { return e.vcam == vcam; });
}

VirtualCamera* CameraRegistry::Live() const {
  const Entry* best = nullptr;
  for (const Entry& e : _virtual) {
    // With priorities 10, 10 and 5 and activations 1, 2 and 3, the second camera is live.
    if (!best || e.vcam->priority() > best->vcam->priority() ||
        (e.vcam->priority() == best->vcam->priority() && e.activation > best->activation))
      best = &e;
  }
  return best ? best->vcam : nullptr;
}

uint64_t CameraRegistry::ActivationOf(const VirtualCamera* vcam) const {
  for (const Entry& e : _virtual)
    if (e.vcam == vcam) return e.activation;
  return 0;
}

void CameraRegistry::Add(Camera* cam) {
  Remove(cam);
  _cameras.push_back(cam);
}

void CameraRegistry::Remove(Camera* cam) { std::erase(_cameras, cam); }

}  // namespace engine
