// Leaves of wind group 1 that face the camera.

#define LEAF_GROUP 1
#define LEAF_FACES_CAMERA true
#include "leaf.fx"
