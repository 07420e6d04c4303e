// Leaf meshes and leaf-style fronds of wind group 2.

#define LEAF_GROUP 2
#define LEAF_FACES_CAMERA false
#include "leaf.fx"
