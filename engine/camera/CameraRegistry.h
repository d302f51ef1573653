#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/FrameService.h"

namespace engine {

class Camera;
class VirtualCamera;

// The cameras and virtual cameras of a runtime that are enabled and active in the hierarchy.
// Virtual cameras carry the order in which they came on: among those of the highest priority
// the one that came on last is live.
class CameraRegistry : public FrameService {
 public:
  // The registry of the current runtime, or null when none was made yet.
  static CameraRegistry* Find();
  static CameraRegistry& Get();

  void Add(VirtualCamera* vcam);
  void Remove(VirtualCamera* vcam);
  // The live virtual camera (null when none is active).
  VirtualCamera* Live() const;
  // When the camera came on (larger is later); 0 when it is not active.
  uint64_t ActivationOf(const VirtualCamera* vcam) const;
  size_t virtualCameraCount() const { return _virtual.size(); }

  void Add(Camera* cam);
  void Remove(Camera* cam);
  const std::vector<Camera*>& cameras() const { return _cameras; }

 private:
  struct Entry {
    VirtualCamera* vcam;
    uint64_t activation;
  };
  std::vector<Entry> _virtual;
  std::vector<Camera*> _cameras;
  uint64_t _sequence = 0;
};

}  // namespace engine
