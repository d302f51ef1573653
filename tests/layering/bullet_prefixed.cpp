// Must not build: Bullet is private to the physics module.
#include <bullet/btBulletDynamicsCommon.h>
