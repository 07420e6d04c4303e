// Leaves of wind group 2 that face the camera.

#define LEAF_GROUP 2
#define LEAF_FACES_CAMERA true
#include "leaf.fx"
