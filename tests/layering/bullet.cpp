// Must not build: Bullet is private to the physics module.
#include <btBulletDynamicsCommon.h>
