// Leaf meshes and leaf-style fronds of wind group 1.

#define LEAF_GROUP 1
#define LEAF_FACES_CAMERA false
#include "leaf.fx"
