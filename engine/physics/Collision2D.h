#pragma once
// Component::OnCollisionEnter2D and OnCollisionExit2D receive a Collision2D, defined with the
// physics layer's other value types.
#include "engine/physics/PhysicsTypes.h"
