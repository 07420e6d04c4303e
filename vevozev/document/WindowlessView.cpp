// The views that a document without a window stores: those of a viewport just made.

#include "document/WindowlessView.h"

#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/StartNode.h"
#include "xml/KivXMLInterface.h"

#include <array>
#include <cfloat>

namespace
{

/// A flat view's rectangle, with the depth that the viewport keeps beside it.
struct SArea
{
    // Stored as two corners: minimum x, y, z, then maximum x, y, z. The rectangle is therefore in
    // values 0, 1, 3 and 4, and in each area below value 2 repeats value 3.
    std::array<float, 6> m_afValues;
};

/// The rectangle of a view that nothing has been zoomed to yet.
constexpr SArea c_sNoArea = {{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX, 0.0f}};

/// The first view of every flat editor.
constexpr SArea c_sFirstArea = {{-10.0f, -10.0f, 10.0f, 10.0f, 10.0f, 0.0f}};

// What differs between the four grids; WriteGrid supplies the settings that they share.
struct SGridView
{
    const char* m_pElement;
    SArea m_sView;
    SArea m_sTarget;
    SArea m_sOriginal;
    float m_fClip; ///< The clipping planes lie this far in front and behind.
};

/// In the order of the viewports: upper left, lower left, upper right, lower right.
constexpr SArea c_sTopArea = {{-120.0f, -120.0f, 120.0f, 120.0f, 120.0f, 0.0f}};
// A square of 315 units: -157.5 to 157.5 across, and -135 to 180 upwards.
constexpr SArea c_sSideArea = {{-157.5f, -135.0f, 157.5f, 157.5f, 180.0f, 0.0f}};
// The three flat views are already zoomed to the tree and keep the first area as their original.
// The upper right one has been zoomed to nothing, so its target and original are empty.
constexpr std::array<SGridView, 4> c_aGridViews = {{
    {"Grid_Upper_Left", c_sTopArea, c_sTopArea, c_sFirstArea, 640.0f},
    {"Grid_Lower_Left", c_sSideArea, c_sSideArea, c_sFirstArea, 400.0f},
    {"Grid_Upper_Right", c_sFirstArea, c_sNoArea, c_sNoArea, 100.0f},
    {"Grid_Lower_Right", c_sSideArea, c_sSideArea, c_sFirstArea, 400.0f},
}};

/// The window's grid colour, a grey of 0.35 as a packed colour keeps it.
constexpr float c_fGridGrey = 89.0f / 255.0f;

/// Projection types of the viewports: top, front, perspective, side.
constexpr std::array<std::pair<const char*, int>, 4> c_aProjectionTypes = {{
    {"PT_UPPER_LEFT", 1},
    {"PT_LOWER_LEFT", 2},
    {"PT_UPPER_RIGHT", 0},
    {"PT_LOWER_RIGHT", 3},
}};
// Indexed by viewport, in the same order as the grids and the projection types. A change of order
// must be made in all three, and in the index below.
constexpr std::array<const char*, 4> c_apProjectionElements = {
    "Projection_Upper_Left", "Projection_Lower_Left", "Projection_Upper_Right",
    "Projection_Lower_Right"};
constexpr int c_iPerspectiveViewport = 2;

/// Where every projection starts: about a tree of the size of the default one.
constexpr std::array<float, 6> c_afSceneExtents = {-100.0f, -100.0f, -115.0f,
                                                   100.0f,  100.0f,  160.0f};

/// The perspective camera's placement: looking at the default scene's middle from its diagonal.
constexpr std::array<float, 16> c_afCameraPlacement = {
    0.707107f,  -0.707107f, -1.19209e-07f, 0.0f, 2.98023e-08f, -1.63913e-07f, 1.0f,  0.0f,
    -0.707107f, -0.707107f, -1.19209e-07f, 0.0f, -388.909f,    -388.909f,     22.5f, 1.0f};

// Opens an element and closes it again, so the cursor ends where it began and calls can follow one
// another as siblings.
void WriteValues(KivXMLInterface& xml, const char* element,
                 std::initializer_list<std::pair<const char*, float>> values)
{
    xml.BeginChild(element);
    for (const auto& [name, value] : values)
    {
        xml.WriteFloat(name, value);
    }
    xml.Parent();
}

// The one place that ties the six positions in an area to their names; the constants above rely on
// this order.
void WriteArea(KivXMLInterface& xml, const char* element, const SArea& area)
{
    const std::array<float, 6>& values = area.m_afValues;
    WriteValues(xml, element,
                {{"min_x", values[0]},
                 {"min_y", values[1]},
                 {"min_z", values[2]},
                 {"max_x", values[3]},
                 {"max_y", values[4]},
                 {"max_z", values[5]}});
}

void WriteGrid(KivXMLInterface& xml, const SGridView& grid)
{
    xml.BeginChild(grid.m_pElement);
    WriteArea(xml, "m_cView", grid.m_sView);
    WriteArea(xml, "m_cTarget", grid.m_sTarget);
    WriteArea(xml, "m_cOriginal", grid.m_sOriginal);
    // The empty area has its minimum above its maximum in x and y, so it contains no point.
    WriteArea(xml, "m_cZoom", c_sNoArea);
    xml.WriteFloat("m_fDensity", 1.0f);
    xml.WriteFloat("m_fUnits", 1.0f);
    xml.WriteFloat("m_fGridDensity", 10.0f);
    WriteValues(xml, "m_vecMouse", {{"x", 0.0f}, {"y", 0.0f}});
    WriteValues(xml, "m_vecAnchor", {{"x", 0.0f}, {"y", 0.0f}});
    xml.WriteInt("m_nSpacing", 10);
    xml.WriteInt("m_nMapWidth", 100);
    xml.WriteInt("m_nMapHeight", 100);
    xml.WriteInt("m_eGridType", 0);
    WriteValues(xml, "m_vecGridColor",
                {{"x", c_fGridGrey}, {"y", c_fGridGrey}, {"z", c_fGridGrey}});
    xml.WriteBool("m_bTransSnap", false);
    xml.WriteBool("m_bRotSnap", false);
    xml.WriteBool("m_bScaleSnap", false);
    xml.WriteFloat("m_fRotUnits", 5.0f);
    xml.WriteFloat("m_fScaleUnits", 0.1f);
    // The planes lie evenly about zero: a clip of 640 gives a near plane of -640 and a far one of
    // 640.
    xml.WriteFloat("m_fNearClip", -grid.m_fClip);
    xml.WriteFloat("m_fFarClip", grid.m_fClip);
    xml.WriteFloat("m_fUnitsScale", 1.0f);
    xml.WriteFloat("m_fZoomThreshhold", 0.0f);
    xml.WriteBool("m_bEnableRendering", true);
    xml.Parent();
}

// The numbers here hang together with the scene extents and the camera placement. The extents
// reach from -115 to 160 in z, which gives the longest extent of 275 and the pivot height of 22.5.
// Changing one of these constants means working out the others again.
void WriteCamera(KivXMLInterface& xml)
{
    xml.BeginChild("Camera");
    // Values 12 to 14 are the camera's position. The pivot is at 0 in x and y, so -388.909 is also
    // the offset between the two on both axes, and the distance is about 550, twice the longest
    // extent.
    const float distance = c_afCameraPlacement[12];
    xml.WriteFloat("m_vecPivot_0", 0.0f);
    xml.WriteFloat("m_vecPivot_1", 0.0f);
    xml.WriteFloat("m_vecPivot_2", c_afCameraPlacement[14]);
    // Minimum at the largest float and maximum at its negative make an empty box, which no real
    // extent has been added to.
    for (const char* name : {"m_boxExtents_min_0", "m_boxExtents_min_1", "m_boxExtents_min_2"})
    {
        xml.WriteFloat(name, FLT_MAX);
    }
    for (const char* name : {"m_boxExtents_max_0", "m_boxExtents_max_1", "m_boxExtents_max_2"})
    {
        xml.WriteFloat(name, -FLT_MAX);
    }
    xml.WriteFloat("m_fTranslationScale", 2.75f);
    xml.WriteFloat("m_fRotationScale", 0.5f);
    xml.WriteFloat("m_fLongestExtent", 275.0f);
    xml.WriteFloat("m_vecCameraToPivot_0", distance);
    xml.WriteFloat("m_vecCameraToPivot_1", distance);
    xml.WriteFloat("m_vecCameraToPivot_2", -1.71661e-05f);

    xml.BeginChild("Special_Camera_Attributes");
    xml.WriteInt("Navigation_type", 0);
    xml.WriteFloat("Translation_scale", 1.0f);
    xml.WriteFloat("Rotation_scale", 1.0f);
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Row and column give the index into the placement: transform_3_2 is value 3 * 4 + 2 =
            // 14, the height of 22.5.
            const std::string key =
                "transform_" + std::to_string(row) + "_" + std::to_string(column);
            xml.WriteFloat(key, c_afCameraPlacement[(row * 4) + column]);
        }
    }
    xml.Parent();
    // The attributes are nested in the camera element, so two steps up are needed to leave both.
    xml.Parent();
}

// The viewport must be from 0 to 3, as it indexes the element names unchecked.
void WriteProjection(KivXMLInterface& xml, int viewport)
{
    xml.BeginChild(c_apProjectionElements[viewport]);
    constexpr std::array<const char*, 6> keys = {
        "m_boxExtents_m_vecMin_0", "m_boxExtents_m_vecMin_1", "m_boxExtents_m_vecMin_2",
        "m_boxExtents_m_vecMax_0", "m_boxExtents_m_vecMax_1", "m_boxExtents_m_vecMax_2"};
    for (size_t key = 0; key < keys.size(); ++key)
    {
        xml.WriteFloat(keys[key], c_afSceneExtents[key]);
    }
    xml.WriteInt("m_uiWidth", 0);
    xml.WriteInt("m_uiHeight", 0);
    // Given outright, as a width and height of 0 have no ratio.
    xml.WriteFloat("m_fAspectRatio", 1.0f);
    xml.WriteBool("m_bShowBackground", true);
    // The camera goes inside the projection element, so it must be written before the cursor
    // leaves it.
    if (viewport == c_iPerspectiveViewport)
    {
        WriteCamera(xml);
    }
    xml.Parent();
}

// A model without a tree generator, or a generator without this property, counts as switched off.
bool IsRootSettingOn(const CTreeModel& model, CStartNode::ESlot slot)
{
    const CGenerator* const generator = model.GetTreeGenerator();
    const KivProperty* const setting = generator ? generator->GetProperty(slot) : nullptr;
    return setting && setting->GetValue().GetInt() != 0;
}

} // namespace

// Everything goes to the element at the cursor. Each helper closes what it opens, so the single
// values in between land beside the grids and projections and not inside them.
void WriteWindowlessView(KivXMLInterface& xml, const CTreeModel& model)
{
    xml.WriteFloat("Near_Clip", 0.1f);
    xml.WriteFloat("Far_Clip", 100.0f);
    xml.BeginChild("Projection_Types");
    for (const auto& [name, type] : c_aProjectionTypes)
    {
        xml.WriteInt(name, type);
    }
    xml.Parent();
    for (const SGridView& grid : c_aGridViews)
    {
        WriteGrid(xml, grid);
    }
    for (int viewport = 0; viewport < std::ssize(c_apProjectionElements); ++viewport)
    {
        WriteProjection(xml, viewport);
    }
    // The current viewport is the same one that gets a camera above.
    xml.WriteInt("Current_Projection", c_iPerspectiveViewport);

    xml.WriteBool(ViewKeys::c_pLowDetail, IsRootSettingOn(model, CStartNode::LowDetailNavigation));
    xml.WriteBool(ViewKeys::c_pInteractive, IsRootSettingOn(model, CStartNode::InteractiveEnabled));
    xml.WriteBool(ViewKeys::c_pDegradation, IsRootSettingOn(model, CStartNode::DegradationEnabled));
    xml.WriteInt(ViewKeys::c_pExtras, 0);
}
