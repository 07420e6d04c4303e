// What every surface's vertex shader hands on. All directions are in the world.

varying vec4 v_vPosition;  // w: the share of ambient light that gets here
varying vec4 v_vNormal;    // w: 1 for foliage, which is thin and lets light through
varying vec4 v_vTangent;   // w: 1 where the texture's alpha makes holes
varying vec4 v_vBinormal;  // w: a marker's state, or how far a branch has left its parent's bark
varying vec4 v_vTexCoords; // base, then detail
varying vec4 v_vBlendTexCoords; // the same in the parent branch's textures
varying vec3 v_vShadowPosition; // where the shadow map holds the point
