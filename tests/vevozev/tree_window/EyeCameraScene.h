/*
 * Builds the text of a small Collada scene for tests that need a camera with known numbers. The
 * moving variant is the same document with an animation library put in between the cameras and the
 * visual scene, so both share one node and one set of optics.
 */
#pragma once

#include <string>

/// A Collada file with one camera, "Eye", of aspect 2 and ten units behind the origin. A moving one
/// goes from there to twenty units behind over the first second.
inline std::string EyeCameraScene(bool moving = false)
{
    // The channel finds its target by the node's id, Eye, and the sid of its translate, location,
    // so those names must stay matched. Each of the two keys takes three floats, hence six values:
    // (0, 0, 10) at 0 s and (0, 0, 20) at 1 s.
    const std::string animation = R"(
  <library_animations>
    <animation id="eye-move">
      <source id="eye-time">
        <float_array id="eye-time-values" count="2">0 1</float_array>
        <technique_common><accessor source="#eye-time-values" count="2" stride="1">
          <param name="TIME" type="float"/></accessor></technique_common>
      </source>
      <source id="eye-place">
        <float_array id="eye-place-values" count="6">0 0 10 0 0 20</float_array>
        <technique_common><accessor source="#eye-place-values" count="2" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/>
          <param name="Z" type="float"/></accessor></technique_common>
      </source>
      <sampler id="eye-sampler">
        <input semantic="INPUT" source="#eye-time"/><input semantic="OUTPUT" source="#eye-place"/>
      </sampler>
      <channel source="#eye-sampler" target="Eye/location"/>
    </animation>
  </library_animations>)";

    // The XML declaration must be the very first text of the document, so no line break may come
    // before it.
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_cameras>
    <camera id="eye-camera" name="Eye">
      <optics><technique_common><perspective>
        <yfov>40</yfov><aspect_ratio>2</aspect_ratio><znear>1</znear><zfar>100</zfar>
      </perspective></technique_common></optics>
    </camera>
  </library_cameras>)") +
           (moving ? animation : "") + R"(
  <library_visual_scenes>
    <visual_scene id="scene" name="scene">
      <node id="Eye" name="Eye">
        <translate sid="location">0 0 10</translate>
        <instance_camera url="#eye-camera"/>
      </node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}
