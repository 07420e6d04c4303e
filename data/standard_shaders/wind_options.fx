// An option that is on arrives defined as true. With the rest defined as false, all of them can be
// used as constants, and the compiler drops what is not needed.

#ifndef GLOBAL_WIND
#define GLOBAL_WIND false
#endif
#ifndef GLOBAL_PRESERVE_SHAPE
#define GLOBAL_PRESERVE_SHAPE false
#endif
#ifndef BRANCH_1_SIMPLE
#define BRANCH_1_SIMPLE false
#endif
#ifndef BRANCH_1_DIRECTIONAL
#define BRANCH_1_DIRECTIONAL false
#endif
#ifndef BRANCH_1_DIRECTIONAL_FROND
#define BRANCH_1_DIRECTIONAL_FROND false
#endif
#ifndef BRANCH_1_TURBULENCE
#define BRANCH_1_TURBULENCE false
#endif
#ifndef BRANCH_1_WHIP
#define BRANCH_1_WHIP false
#endif
#ifndef BRANCH_1_ROLLING
#define BRANCH_1_ROLLING false
#endif
#ifndef BRANCH_1_OSC_COMPLEX
#define BRANCH_1_OSC_COMPLEX false
#endif
#ifndef BRANCH_2_SIMPLE
#define BRANCH_2_SIMPLE false
#endif
#ifndef BRANCH_2_DIRECTIONAL
#define BRANCH_2_DIRECTIONAL false
#endif
#ifndef BRANCH_2_DIRECTIONAL_FROND
#define BRANCH_2_DIRECTIONAL_FROND false
#endif
#ifndef BRANCH_2_TURBULENCE
#define BRANCH_2_TURBULENCE false
#endif
#ifndef BRANCH_2_WHIP
#define BRANCH_2_WHIP false
#endif
#ifndef BRANCH_2_ROLLING
#define BRANCH_2_ROLLING false
#endif
#ifndef BRANCH_2_OSC_COMPLEX
#define BRANCH_2_OSC_COMPLEX false
#endif
#ifndef LEAF_RIPPLE_VERTEX_NORMAL_1
#define LEAF_RIPPLE_VERTEX_NORMAL_1 false
#endif
#ifndef LEAF_RIPPLE_COMPUTED_1
#define LEAF_RIPPLE_COMPUTED_1 false
#endif
#ifndef LEAF_TUMBLE_1
#define LEAF_TUMBLE_1 false
#endif
#ifndef LEAF_TWITCH_1
#define LEAF_TWITCH_1 false
#endif
#ifndef LEAF_ROLL_1
#define LEAF_ROLL_1 false
#endif
#ifndef LEAF_OCCLUSION_1
#define LEAF_OCCLUSION_1 false
#endif
#ifndef LEAF_RIPPLE_VERTEX_NORMAL_2
#define LEAF_RIPPLE_VERTEX_NORMAL_2 false
#endif
#ifndef LEAF_RIPPLE_COMPUTED_2
#define LEAF_RIPPLE_COMPUTED_2 false
#endif
#ifndef LEAF_TUMBLE_2
#define LEAF_TUMBLE_2 false
#endif
#ifndef LEAF_TWITCH_2
#define LEAF_TWITCH_2 false
#endif
#ifndef LEAF_ROLL_2
#define LEAF_ROLL_2 false
#endif
#ifndef LEAF_OCCLUSION_2
#define LEAF_OCCLUSION_2 false
#endif
#ifndef FROND_RIPPLE_ONE_SIDED
#define FROND_RIPPLE_ONE_SIDED false
#endif
#ifndef FROND_RIPPLE_TWO_SIDED
#define FROND_RIPPLE_TWO_SIDED false
#endif
#ifndef FROND_RIPPLE_ADJUST_LIGHTING
#define FROND_RIPPLE_ADJUST_LIGHTING false
#endif
