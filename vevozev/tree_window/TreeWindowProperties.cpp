// CTreeWindow: the window's own properties, which set up its viewports and are stored with the
// document. Each row of the table says how its value reaches the renderer.

#include "tree_window/TreeWindow.h"

#include "core/KivSysApp.h"
#include "gl/KivImage.h"
#include "math/PackedColor.h"
#include "tree_window/3d_display_system/NodeManipulator.h"
#include "tree_window/3d_display_system/TransformManipulator.h"

#include <algorithm>

namespace
{

using ApplyFunction = void (*)(CTreeWindow& window, const KivProperty& property);

// One row of the table: what AddFromTable needs to make a property, and the function that carries
// its value to the renderer. The rows use designated initializers, which C++ accepts only in the
// order of declaration, so moving a member here means reordering it in the rows too.
struct SWindowProperty
{
    // The key by which the property is found. IsOverlayShown, IsActionProperty, GetFileFilter and
    // ApplyManipulatorSettings repeat some names as literals, and ApplyWindowProperties tests for
    // the prefix "Manipulator:", so a renamed row needs the same change there.
    const char* m_pName;
    KivPropertyType m_eType;
    float m_fValue = 0.0f; ///< Of a Boolean, integer or real.
    // Limits of a real, or of an integer without options. A row may give the lower end alone, as
    // {0.0001f} does to keep a snap step above zero.
    KivRange m_sRange{};
    // The items of an integer that is a choice. The value is the item's index, so the order must
    // agree with the enum or comparison in m_pApply: "Two (over under)" is item 2 and is cast to
    // ELayout as 2. With items present, m_sRange is ignored.
    std::vector<std::string> m_vOptions{};
    uint32_t m_uiColor = 0;
    const char* m_pTooltip = "";
    // Null where the value takes another way: the "Manipulator:" rows go through
    // ApplyManipulatorSettings, and "Frustum:Update automatic planes now" is carried out by
    // OnAction. The others are lambdas without captures, since only those convert to a plain
    // function pointer; whatever they need must come through the two parameters.
    ApplyFunction m_pApply = nullptr;
};

// Shortens the apply functions, which are not members of CTreeWindow and so reach the renderer
// through its getter.
C3dDisplaySystem& Display(CTreeWindow& window)
{
    return window.GetDisplaySystem();
}

KivVec4 ColorOf(const KivProperty& property)
{
    return UnpackColorRGBA(property.GetColor());
}

/// The mode flags of "Manipulator:Mode", in the order of its items.
constexpr std::array<unsigned, 4> c_auiManipulatorModes = {MANIPULATE_NONE, MANIPULATE_TRANSLATE,
                                                           MANIPULATE_ROTATE, MANIPULATE_SCALE};

// Returns the same table on each call. It is built during the first one and, being const, is never
// resized, so the row pointers that FindRow hands out stay valid.
const std::vector<SWindowProperty>& PropertyTable()
{
    // Row order counts: properties are added in it and their apply functions run in it. A new row
    // needs a name of its own, because FindRow stops at the first match. It also needs an apply
    // function, unless it is an action or ApplyManipulatorSettings reads it.
    static const std::vector<SWindowProperty> table = {
        // ---- Viewport
        {.m_pName = "Viewport:Layout",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"One", "Four", "Two (over under)", "Two (side by side)"},
         .m_pTooltip = "How many viewports the window shows, and how they are arranged",
         .m_pApply =
             [](CTreeWindow& window, const KivProperty& property)
         {
             // A pass over all rows also comes here when the value is the one in use, so the
             // layout is set only if it differs.
             if (Display(window).GetLayout() != static_cast<ELayout>(property.GetInt()))
             {
                 Display(window).SetLayout(static_cast<ELayout>(property.GetInt()));
             }
         }},
        {.m_pName = "Viewport:Background color",
         .m_eType = KPT_COLOR,
         .m_uiColor = PackColorRGBA(0.5f, 0.5f, 0.5f, 1.0f),
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetBackgroundColour(ColorOf(property)); }},
        {.m_pName = "Viewport:Background image",
         .m_eType = KPT_FILENAME,
         .m_pTooltip = "A picture drawn behind the tree",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetBackgroundImage(property.GetValueString()); }},
        {.m_pName = "Viewport:Background image style",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Full frame", "Letterbox", "Stretch", "Disabled"},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_iBackgroundStyle = property.GetInt(); }},
        {.m_pName = "Viewport:Show ground",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Draw the tree's shadow on the ground",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bShowGround = property.GetBool(); }},
        {.m_pName = "Viewport:Show grid",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).EnableGridRendering(property.GetBool()); }},
        {.m_pName = "Viewport:Show labels",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Always", "Only when multiple viewports are visible", "Never"},
         .m_pTooltip = "When the viewports show their names; click a name for its menu",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_iShowLabels = property.GetInt(); }},
        {.m_pName = "Viewport:Show overlay",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Show the statistics and the name of what lies under the pointer",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetOverlayShown(property.GetBool()); }},
        {.m_pName = "Viewport:Show light",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bShowLights = property.GetBool(); }},
        {.m_pName = "Viewport:Show height",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Draw a ruler with the tree's height, and a figure for its size",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bShowHeight = property.GetBool(); }},
        {.m_pName = "Viewport:Show axis indicator",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bShowAxis = property.GetBool(); }},
        {.m_pName = "Viewport:Label color",
         .m_eType = KPT_COLOR,
         .m_uiColor = PackColorRGBA(0.0f, 0.0f, 0.0f, 1.0f),
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_vecLabelColour = ColorOf(property); }},
        {.m_pName = "Viewport:Grid spacing",
         .m_eType = KPT_INTEGER,
         .m_fValue = 10.0f,
         .m_sRange = {1.0f, 10000.0f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetGridSpacing(property.GetInt()); }},
        {.m_pName = "Viewport:Grid color",
         .m_eType = KPT_COLOR,
         .m_uiColor = PackColorRGBA(0.35f, 0.35f, 0.35f, 1.0f),
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetGridColour(ColorOf(property)); }},
        {.m_pName = "Viewport:Grid:Line style",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Lines", "Points", "Crosshairs"},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetGridType(static_cast<KivGrid::EType>(property.GetInt())); }},
        {.m_pName = "Viewport:Grid:Apply changes to all projections",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetGridChangesToAll(property.GetBool()); }},
        {.m_pName = "Viewport:Grid:Translation snap",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetTranslationSnapEnabled(property.GetBool()); }},
        {.m_pName = "Viewport:Grid:Translation snap step",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.0001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetTranslationSnapStep(property.GetReal()); }},
        {.m_pName = "Viewport:Grid:Rotation snap",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetRotationSnapEnabled(property.GetBool()); }},
        {.m_pName = "Viewport:Grid:Rotation snap units",
         .m_eType = KPT_REAL,
         .m_fValue = 5.0f,
         .m_sRange = {0.0001f},
         .m_pTooltip = "Degrees",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetRotationSnapUnits(property.GetReal()); }},
        {.m_pName = "Viewport:Grid:Scale snap",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetScaleSnapEnabled(property.GetBool()); }},
        {.m_pName = "Viewport:Grid:Scale snap units",
         .m_eType = KPT_REAL,
         .m_fValue = 0.1f,
         .m_sRange = {0.0001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetScaleSnapUnits(property.GetReal()); }},

        // ---- Frustum
        {.m_pName = "Frustum:Automatic clipping planes",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Fit the near and far planes to the scene",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bAutoClipPlanes = property.GetBool(); }},
        {.m_pName = "Frustum:Manual near clipping plane",
         .m_eType = KPT_REAL,
         .m_fValue = 0.1f,
         .m_sRange = {0.0001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fManualNearClip = property.GetReal(); }},
        {.m_pName = "Frustum:Manual far clipping plane",
         .m_eType = KPT_REAL,
         .m_fValue = 100.0f,
         .m_sRange = {0.001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fManualFarClip = property.GetReal(); }},
        {.m_pName = "Frustum:Near clipping plane scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.0001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fNearClipScale = property.GetReal(); }},
        {.m_pName = "Frustum:Far clipping plane scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.0001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fFarClipScale = property.GetReal(); }},
        {.m_pName = "Frustum:Update automatic planes now",
         .m_eType = KPT_BOOLEAN,
         .m_pTooltip = "Fit the automatic planes to the scene as it is now"},
        {.m_pName = "Frustum:Fog start",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.0f, 1.0f},
         .m_pTooltip = "Share of the far distance at which fog begins; 1 has none",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fFogStart = property.GetReal(); }},
        {.m_pName = "Frustum:Fog exponent",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.0f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fFogExponent = property.GetReal(); }},

        // ---- General Rendering
        {.m_pName = "General Rendering:3D icons",
         .m_eType = KPT_INTEGER,
         .m_fValue = 2.0f,
         .m_vOptions = {"None", "Selected only", "All"},
         .m_pTooltip = "Which objects show their icons: the light, the wind, the forces",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetIconMode(static_cast<EIconMode>(property.GetInt())); }},
        {.m_pName = "General Rendering:3D icon scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.001f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetIconScale(property.GetReal()); }},
        {.m_pName = "General Rendering:Frustum culling",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bFrustumCulling = property.GetBool(); }},
        {.m_pName = "General Rendering:Level of detail",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bLevelOfDetail = property.GetBool(); }},
        {.m_pName = "General Rendering:Initialize",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Common render states", "No render states"},
         .m_pTooltip = "Whether each viewport starts from the render states below",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bResetRenderStates = property.GetInt() == 0; }},
        {.m_pName = "General Rendering:Alpha test value",
         .m_eType = KPT_REAL,
         .m_fValue = 0.333f,
         .m_sRange = {0.0f, 1.0f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fAlphaTestValue = property.GetReal(); }},
        {.m_pName = "General Rendering:Render States:Lighting",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bLighting = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Wireframe",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bWireframe = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Texture mapping",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bTexturing = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Blending",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bBlending = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Backface culling",
         .m_eType = KPT_BOOLEAN,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bBackfaceCulling = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Line width",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {1.0f, 16.0f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fLineWidth = property.GetReal(); }},
        {.m_pName = "General Rendering:Render States:Line smooth",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bLineSmooth = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Alpha test",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bAlphaTest = property.GetBool(); }},
        {.m_pName = "General Rendering:Render States:Point size",
         .m_eType = KPT_REAL,
         .m_fValue = 2.0f,
         .m_sRange = {1.0f, 64.0f},
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fPointSize = property.GetReal(); }},
        {.m_pName = "General Rendering:Render States:Point smooth",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bPointSmooth = property.GetBool(); }},

        // ---- Manipulator: applied together, after the table
        {.m_pName = "Manipulator:Mode",
         .m_eType = KPT_INTEGER,
         .m_fValue = 1.0f,
         .m_vOptions = {"None", "Translate", "Rotate", "Scale"},
         .m_pTooltip = "What dragging the handles of a selected force, light or point does"},
        {.m_pName = "Manipulator:Coordinate system",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Global", "Parent", "Local"}},
        {.m_pName = "Manipulator:Show text",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Show the distance, angle or scale while dragging"},
        {.m_pName = "Manipulator:Smooth lines", .m_eType = KPT_BOOLEAN, .m_fValue = 1.0f},
        {.m_pName = "Manipulator:Size scale",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.05f, 20.0f},
         .m_pTooltip = "Size of the manipulator and of the handles on selected nodes"},
        {.m_pName = "Manipulator:Show node manipulator",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Show the handles by which selected nodes are edited"},

        // ---- Hand Drawing
        {.m_pName = "Hand Drawing:Spacing style",
         .m_eType = KPT_INTEGER,
         .m_vOptions = {"Relative", "Absolute"},
         .m_pTooltip = "Whether the spacing of drawn points follows the length of the parent",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bAbsoluteSpacing = property.GetInt() == 1; }},
        {.m_pName = "Hand Drawing:Relative spacing",
         .m_eType = KPT_REAL,
         .m_fValue = 0.02f,
         .m_sRange = {0.0f, 1.0f},
         .m_pTooltip = "Least distance between drawn points, as a share of the parent's length",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fRelativeSpacing = property.GetReal(); }},
        {.m_pName = "Hand Drawing:Absolute spacing",
         .m_eType = KPT_REAL,
         .m_fValue = 0.25f,
         .m_sRange = {0.0f},
         .m_pTooltip = "Least distance between drawn points, in scene units",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fAbsoluteSpacing = property.GetReal(); }},

        // ---- Hover
        {.m_pName = "Hover:Enabled",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pTooltip = "Outline what lies under the pointer",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).SetHoverEnabled(property.GetBool()); }},

        // ---- Miscellaneous
        {.m_pName = "Miscellaneous:Print scene graph",
         .m_eType = KPT_BOOLEAN,
         .m_pTooltip = "Print the objects that each frame draws to the console",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bPrintSceneGraph = property.GetBool(); }},
        {.m_pName = "Miscellaneous:Zoom selected bias",
         .m_eType = KPT_REAL,
         .m_fValue = 1.0f,
         .m_sRange = {0.01f, 100.0f},
         .m_pTooltip = "The margin around what is framed; above 1 leaves more room",
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_fZoomBias = property.GetReal(); }},
        {.m_pName = "Miscellaneous:Check for OpenGL errors on each object",
         .m_eType = KPT_BOOLEAN,
         .m_fValue = 1.0f,
         .m_pApply = [](CTreeWindow& window, const KivProperty& property)
         { Display(window).m_bCheckGLErrors = property.GetBool(); }},
    };
    return table;
}

// Null if no row has this name. The projection compares the text of m_pName, not its address, and
// the match is exact: "viewport:layout" finds nothing.
const SWindowProperty* FindRow(std::string_view name)
{
    const std::vector<SWindowProperty>& table = PropertyTable();
    const auto row = std::ranges::find(table, name, &SWindowProperty::m_pName);
    return row != table.end() ? &*row : nullptr;
}

// For the overrides that are handed a property. Null in gives null out, and so does a property
// that has no row in the table.
const SWindowProperty* FindRow(const KivProperty* property)
{
    return property ? FindRow(property->GetName()) : nullptr;
}

void AddFromTable(KivPropertyContainer& window, const SWindowProperty& row)
{
    KivProperty* const property = window.AddProperty(row.m_pName, row.m_eType, KPF_SAVED);
    const auto [minimum, maximum] = row.m_sRange;
    switch (row.m_eType)
    {
    case KPT_BOOLEAN:
        // m_fValue serves Booleans too: 1.0f is true, and a row that names no value keeps 0.0f and
        // starts switched off.
        property->SetBool(row.m_fValue != 0.0f);
        break;
    case KPT_INTEGER:
        if (!row.m_vOptions.empty())
        {
            // The last item is at the count minus one: "None", "Selected only" and "All" allow 0
            // to 2, and the 2.0f of "General Rendering:3D icons" makes it start at "All". Apply
            // functions cast the index to their enum without a check of their own.
            property->SetClampInt(0, static_cast<int>(row.m_vOptions.size()) - 1);
            property->SetEnumeration(row.m_vOptions);
        }
        else if (row.m_sRange.IsClosed())
        {
            // Only a range with both ends is used: {1.0f, 10000.0f} limits "Viewport:Grid spacing"
            // to 1 to 10000. An open end is not cast, since converting a float that does not fit
            // into int is undefined.
            property->SetClampInt(static_cast<int>(minimum), static_cast<int>(maximum));
        }
        property->SetInt(static_cast<int>(row.m_fValue));
        break;
    case KPT_REAL:
        property->SetClampReal(minimum, maximum);
        property->SetReal(row.m_fValue);
        break;
    case KPT_COLOR:
        property->SetColor(row.m_uiColor);
        break;
    // In this table only the file name of the background image comes here. It starts empty,
    // whatever the row's other default fields hold.
    default:
        property->SetString({});
        break;
    }
}

} // namespace

// Creates the properties, then applies them. The steps cannot share one loop:
// ApplyManipulatorSettings reads six properties by name and uses them without a null test, so all
// must exist by then. IsOverlayShown likewise counts on this method having run.
void CTreeWindow::AddWindowProperties()
{
    for (const SWindowProperty& row : PropertyTable())
    {
        AddFromTable(*this, row);
    }
    // True, because the defaults have to reach the renderer even if no property counts as changed.
    ApplyWindowProperties(true);
}

// Carries all values to the renderer, or only the changed ones. If just "Manipulator:Size scale"
// has changed and all is false, the loop skips the other rows, finds no function in this one, sets
// manipulator by its prefix, and the whole group is sent after the loop.
void CTreeWindow::ApplyWindowProperties(bool all)
{
    // Stays set until the clip planes are done, so a return added before the last line would leave
    // it on.
    m_bApplyingProperties = true;
    bool manipulator = all;
    for (const SWindowProperty& row : PropertyTable())
    {
        const KivProperty* const property = FindProperty(row.m_pName);
        // Unchanged rows must not overwrite what the renderer was told directly. FeedStroke, for
        // one, turns hovering off without touching "Hover:Enabled", and an update during the
        // stroke must not turn it on again. IsChanged is only read here, not cleared.
        if (!property || !(all || property->IsChanged()))
        {
            continue;
        }
        if (row.m_pApply)
        {
            row.m_pApply(*this, *property);
        }
        // Kept outside the test of m_pApply, since the manipulator rows have no function. Once
        // true the flag stays true, so several changed rows still lead to one call.
        manipulator = manipulator || std::string_view(row.m_pName).starts_with("Manipulator:");
    }
    if (manipulator)
    {
        ApplyManipulatorSettings();
    }
    // Comes after the loop, so that the automatic switch, the manual planes and both scales are in
    // place. It runs on each pass, also when none of them changed.
    m_cDisplay.ApplyClipPlanes();
    m_bApplyingProperties = false;
}

// Sends the manipulator settings as one group, read afresh from the properties whichever of them
// changed. The properties must have been added before, as the lookup dereferences what
// FindProperty returns.
void CTreeWindow::ApplyManipulatorSettings()
{
    const auto value = [this](const char* name) { return FindProperty(name)->GetValue(); };

    CTransformManipulator& transform = m_cDisplay.GetTransformManipulator();
    // Keeps the array index below within its four entries: 7 becomes 3 and picks MANIPULATE_SCALE,
    // -1 becomes 0 and picks MANIPULATE_NONE. A further mode needs this limit, the array and the
    // row's items extended together.
    const int mode = std::clamp(value("Manipulator:Mode").GetInt(), 0, 3);
    transform.m_uiModeFlags = c_auiManipulatorModes[static_cast<size_t>(mode)];
    // The items "Global", "Parent" and "Local" are cast by index, so they must stand in the order
    // of EManipulatorSpace.
    transform.m_eCoordinateSystem = static_cast<EManipulatorSpace>(
        std::clamp(value("Manipulator:Coordinate system").GetInt(), 0, 2));
    transform.m_bShowText = value("Manipulator:Show text").GetBool();
    transform.m_bSmoothLines = value("Manipulator:Smooth lines").GetBool();

    // One scale for the gizmo and for the handles on nodes, which are built anew at that size.
    const float scale = value("Manipulator:Size scale").GetReal();
    transform.SetSizeScale(scale);
    SDrawState& draw = GetModel().GetDrawState();
    // The stored scale is a copy of the property's value, so an exact comparison will do. Going
    // from 1.0 to 1.5 asks for one rebuild; a later change of "Manipulator:Show text" finds 1.5 on
    // both sides and asks for none.
    if (draw.m_fHandleScale != scale)
    {
        draw.m_fHandleScale = scale;
        m_cDisplay.GetNodeManipulator().RequestRebuild();
    }
    m_cDisplay.GetNodeManipulator().SetEnabled(
        value("Manipulator:Show node manipulator").GetBool());
    // Called last, though the selection is the same, so that it meets the new mode, coordinate
    // system and scale.
    m_cDisplay.OnSelectionChanged();
}

// False means that the table has no such name or the property does not exist, and nothing is
// touched. True means that the value was handed over, not that it differs from the old one.
bool CTreeWindow::SetWindowProperty(std::string_view name, const KivVariant& value)
{
    // The table is asked first, so a property without a row is refused even where FindProperty
    // would find it. GetWindowProperty draws the same line.
    KivProperty* const property = FindRow(name) ? FindProperty(name) : nullptr;
    if (property == nullptr)
    {
        return false;
    }
    // Stored before the calls below, so that the update and the refreshed property bar meet the
    // new value.
    property->SetValue(value);
    Update();
    KivSysApp::Get().RefreshPropertyBar(false, false);
    RequestRedraw();
    return true;
}

const KivProperty* CTreeWindow::GetWindowProperty(std::string_view name) const
{
    return FindRow(name) ? FindProperty(name) : nullptr;
}

// Answers from the property, not from the renderer, so a new value shows here before it has been
// applied.
bool CTreeWindow::IsOverlayShown() const
{
    return FindProperty("Viewport:Show overlay")->GetBool();
}

// The document's part runs first, then the changed rows go to the renderer. The redraw is
// requested each time, also when no row of the window changed.
void CTreeWindow::OnUpdate()
{
    CTreeDocument::OnUpdate();
    ApplyWindowProperties(false);
    RequestRedraw();
}

// The row is a Boolean in the table but works as a button: it has no apply function, and OnAction
// does the work. Null gives false.
bool CTreeWindow::IsActionProperty(const KivProperty* property) const
{
    return property && property->GetName() == "Frustum:Update automatic planes now";
}

// The window's own action ends here and is not passed on; anything else, null included, goes to
// CTreeDocument.
void CTreeWindow::OnAction(KivProperty* property)
{
    if (IsActionProperty(property))
    {
        m_cDisplay.UpdateExtents();
        RequestRedraw();
        return;
    }
    CTreeDocument::OnAction(property);
}

// A row without a tooltip, such as "Viewport:Show grid", holds an empty string and falls back to
// the document's answer, as does a property outside the table. The text is read without a null
// test, so a row must omit m_pTooltip rather than set it to nullptr.
std::string CTreeWindow::GetPropertyTooltip(const KivProperty* property) const
{
    const SWindowProperty* const row = FindRow(property);
    if (row && *row->m_pTooltip != '\0')
    {
        return row->m_pTooltip;
    }
    return CTreeDocument::GetPropertyTooltip(property);
}

// The background image is the only file name in the table. Another such row needs its own branch
// here, or it gets the document's filter.
std::string CTreeWindow::GetFileFilter(const KivProperty* property) const
{
    if (property && property->GetName() == "Viewport:Background image")
    {
        return KivImage::GetFileFilter();
    }
    return CTreeDocument::GetFileFilter(property);
}
