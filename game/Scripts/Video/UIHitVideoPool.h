#pragma once
#include "game/Scripts/Video/UiHitVideo.h"
#include "game/Systems/Core/Pools/ComponentPool.h"

// The pool of hit-video pictures. A picture handed out is activated at scale 1 and at the
// origin of its parent, whatever the last use left.
class UIHitVideoPool : public ComponentPool<UiHitVideo> {
 public:
  void ActivateObject(UiHitVideo* obj) override;
};
