// The settings of a whole tree, in the order in which they are shown.

#include "core/KivPrint.h"
#include "nodes/StartNode.h"

namespace
{

using enum CStartNode::ESlot;

/// A setting that no code reads: it gets the next free slot.
constexpr int Stored = c_iNoSlot;

// Flags joined with a bitwise or and passed as one number; Setting turns the bits into separate
// fields of the record. ENABLES | ADVANCED is 0x4 + 0x1 = 0x5, so exactly two of those fields
// become true.
enum ETrait : unsigned
{
    BASIC = 0,
    ADVANCED = 0x1,
    PLACES = 0x2,   ///< A change moves the ring.
    ENABLES = 0x4,  ///< A change enables or disables other settings.
    RESHAPES = 0x8, ///< A change rebuilds the geometry.
};

// Used where a value may go below zero, as "APEX:Gravity" does with its initial -32. The limits
// are those that a default KivRange holds.
constexpr KivRange c_sAny{};
// Zero itself is inside the range; "APEX:Projectiles:Variation" starts there.
constexpr KivRange c_sPositive{0.0f, FLT_MAX};
// Also what Setting falls back on when its caller passes no range, which covers the two values of
// a switch.
constexpr KivRange c_sUnit{0.0f, 1.0f};
constexpr KivRange c_sIterations{0.0f, 100000.0f};

// The records of the list are all built here, directly or through the helpers below, which fix the
// kind, the range or the traits. A new trait needs both a bit in ETrait and a line here that reads
// it.
SPropertyRecord Setting(int slot, const std::string& name, KivPropertyType kind,
                        const KivVariant& initial, unsigned traits, KivRange range = c_sUnit)
{
    // Designated initializers must keep the order in which SPropertyRecord declares its fields.
    // Fields left out, such as m_vChoices and m_bCommand, keep their defaults unless Choice or
    // Button sets them afterwards.
    return {.m_iSlot = slot,
            .m_strName = name,
            .m_eKind = kind,
            .m_vDefault = initial,
            .m_fMin = range.m_fMinimum,
            .m_fMax = range.m_fMaximum,
            .m_bRecomputeNode = (traits & PLACES) != 0,
            .m_bRecomputeGeometry = (traits & RESHAPES) != 0,
            .m_bUpdateEnables = (traits & ENABLES) != 0,
            .m_bAdvanced = (traits & ADVANCED) != 0};
}

// The range stands before the traits here but after them in Setting, where it is optional.
SPropertyRecord Real(int slot, const char* name, float initial, KivRange range, unsigned traits)
{
    return Setting(slot, name, KPT_REAL, initial, traits, range);
}

SPropertyRecord Count(int slot, const char* name, int initial, KivRange range, unsigned traits)
{
    return Setting(slot, name, KPT_INTEGER, initial, traits, range);
}

SPropertyRecord Switch(int slot, const char* name, bool initial, unsigned traits)
{
    return Setting(slot, name, KPT_BOOLEAN, initial, traits);
}

// The setting holds the zero-based index of a choice, not its text, so the initial value must be
// below the number of choices. Several of these indices are later cast straight to an enum, so
// reordering the choices changes what a stored number selects.
SPropertyRecord Choice(int slot, const char* name, std::vector<std::string> choices, int initial,
                       unsigned traits)
{
    SPropertyRecord record = Setting(slot, name, KPT_INTEGER, initial, traits);
    record.m_vChoices = std::move(choices);
    return record;
}

// A button is a switch that starts off and carries the command mark. The slots used with it are
// the ones that CStartNode::OnGeneratorCommand has cases for, so a new button needs a case there
// too.
SPropertyRecord Button(int slot, const char* name)
{
    SPropertyRecord record = Switch(slot, name, false, ADVANCED);
    record.m_bCommand = true;
    return record;
}

// Callers pass the name without its group. The prefix matters beyond display:
// CStartNode::IsGeneratorPropertyVisible hides settings whose name contains "APEX".
SPropertyRecord Apex(const std::string& name, float initial, KivRange range = c_sPositive)
{
    return Setting(Stored, "APEX:" + name, KPT_REAL, initial, ADVANCED, range);
}

// Numbers start at 1 but the slots start at FirstUserData, so number 5 takes FirstUserData + 4.
// The slots must therefore be reserved as one unbroken run.
SPropertyRecord UserData(int number)
{
    return Setting(FirstUserData + number - 1, KivFormat("Custom:User data %d", number), KPT_STRING,
                   "", ADVANCED);
}

/// From 4096x4096 down to 128x128, halving width and height in turn.
std::vector<std::string> ListAtlasSizes()
{
    std::vector<std::string> sizes;
    // The larger side is halved, or the width when both are equal: 4096x4096, 2048x4096, 2048x2048
    // and so on. After 128x128 the width drops to 64 and the loop ends with eleven entries. Index
    // 4, the initial atlas size, is 1024x1024.
    for (int width = 4096, height = 4096; width > 64; (width < height ? height : width) /= 2)
    {
        sizes.push_back(KivFormat("%dx%d", width, height));
    }
    return sizes;
}

// Records with a named slot can be moved within the list without changing that slot. Those marked
// Stored are numbered by their position among each other, so moving them changes their slots.
std::vector<SPropertyRecord> ListRecords()
{
    // Index 0 means triangles and 1 means quads. CStartNode::SetPropertyValue reads the index as a
    // bool, so the two must keep this order.
    const std::vector<std::string> faces = {"Triangles", "Quads"};

    // clang-format off
    std::vector<SPropertyRecord> records = {
        Choice(BranchQuads, "Generation:Geometry:Branches/Caps", faces, 0, ADVANCED),
        Choice(LeafQuads, "Generation:Geometry:Leaves/Fronds/Meshes", faces, 0, ADVANCED),
        Choice(SubdivisionQuads, "Generation:Geometry:Subdivision", faces, 0, ADVANCED),

        Real(Radius, "Shape:Radius", 10.0f, c_sPositive, PLACES),
        Real(Sink, "Shape:Sink", 0.0f, c_sAny, PLACES),
        Real(Roll, "Shape:Roll", 0.0f, c_sAny, PLACES),

        Switch(LodEnabled, "Level of Detail:Enabled", false, ENABLES),
        Choice(LodPreviewStyle, "Level of Detail:Preview style",
               {"Manual", "Use near and far"}, 0, BASIC),
        Count(LodCount, "Level of Detail:Count", 3, {1.0f, 10000.0f}, BASIC),
        Real(LodNear, "Level of Detail:Near", 100.0f, c_sPositive, BASIC),
        Real(LodFar, "Level of Detail:Far", 300.0f, c_sPositive, BASIC),
        Real(LodBillboardStart, "Level of Detail:Billboard start", 400.0f, c_sPositive, BASIC),
        Real(LodBillboardEnd, "Level of Detail:Billboard end", 500.0f, c_sPositive, BASIC),
        Real(LodTransitionRange, "Level of Detail:Transition range", 1.0f, c_sUnit, BASIC),

        Switch(MakeBillboards, "Compile:Make billboards", true, ENABLES),
        Switch(HorizontalBillboard, "Compile:Horizontal billboard", true, ENABLES),
        Choice(BillboardAtlasSize, "Compile:Billboard atlas size", ListAtlasSizes(), 4, BASIC),

        Switch(LeafCollisionEnabled, "Leaf Collision:Enabled", false, ENABLES),
        Choice(LeafCollisionStyle, "Leaf Collision:Style",
               {"Classic", "Accelerated", "Best guess"}, 2, ADVANCED),
        Choice(LeafCollisionAutomatic, "Leaf Collision:Automatic",
               {"None", "Cull", "Spread", "Spread then cull", "Cull then spread"}, 4, ADVANCED),
        Real(SpreadFactor, "Leaf Collision:Spread factor", 1.0f, c_sPositive, BASIC),
        Button(SpreadLeaves, "Leaf Collision:Spread out"),
        Button(RestoreSpread, "Leaf Collision:Restore spread"),
        Real(CullTolerance, "Leaf Collision:Cull tolerance", 0.45f, c_sPositive, BASIC),
        Button(CullLeaves, "Leaf Collision:Cull"),
        Button(RestoreCulled, "Leaf Collision:Restore culled"),

        Switch(ProxyCollisionAutomatic, "Proxy Collision:Automatic", false, BASIC),
        Real(ProxyCollisionScale, "Proxy Collision:Scale", 1.0f, c_sPositive, BASIC),
        Button(CullProxies, "Proxy Collision:Cull"),
        Button(RestoreProxies, "Proxy Collision:Restore culled"),

        Switch(DegradationEnabled, "Degradation:Enabled", false, ENABLES),
        Switch(DegradationWelding, "Degradation:Allow welding", true, ADVANCED),
        Switch(DegradationCollision, "Degradation:Allow collision", true, ADVANCED),
        Switch(DegradationLowestLodMesh, "Degradation:Use lowest LOD mesh", true, ADVANCED),
        Switch(DegradationSpikes, "Degradation:Draw proxies as spikes", true, ADVANCED),
        Real(DegradationSegments, "Degradation:Segments scalar", 1.0f, c_sUnit, ADVANCED),
        Real(DegradationFrequency, "Degradation:Frequency scalar", 1.0f, c_sUnit, BASIC),

        Switch(InteractiveEnabled, "Interactive Degradation:Enabled", false, ENABLES),
        Switch(InteractivePropagation, "Interactive Degradation:Allow propagation",
               false, ADVANCED),
        Switch(InteractiveSkinCompute, "Interactive Degradation:Allow skin compute",
               true, ADVANCED),
        Switch(InteractiveWelding, "Interactive Degradation:Allow welding", false, ADVANCED),
        Switch(InteractiveForceCompute, "Interactive Degradation:Allow force compute",
               false, ADVANCED),
        Switch(InteractiveCurveEdit, "Interactive Degradation:Allow curve edit compute",
               true, ADVANCED),
        Real(InteractiveSegments, "Interactive Degradation:Segments scalar",
             1.0f, c_sUnit, ADVANCED),
        Switch(LowDetailNavigation, "Interactive Degradation:Low detail navigation", false, BASIC),

        // For a physics simulation outside this program
        Count(Stored, "APEX:Solver iterations", 20, c_sIterations, ADVANCED),
        Switch(Stored, "APEX:Enable breaking", false, ADVANCED),
        Apex("Gravity", -32.0f, c_sAny),
        Apex("Break size scale", 1.0f),
        Apex("Joint break force", 1000.0f),
        Apex("Joint break torque", 1000.0f),
        Apex("Joint spring force", 2000.0f),
        Apex("Joint damping", 500.0f),
        Apex("Branch swing range", 50.0f),
        Apex("Plastic threshold angle", 30.0f),
        Apex("Length moment", 1.0f),
        Apex("Radial moment", 0.1f),
        Apex("Cross scale 1", 1.25f, c_sAny),
        Apex("Cross scale 2", 1.25f, c_sAny),
        Apex("Broken moment multiplier", 0.05f),
        Apex("Distribute mass", 0.5f, c_sUnit),
        Apex("Mass scalar", 1.0f),
        Choice(Stored, "APEX:Rest State:Action", {"Don't try", "Filter only", "Find rest state"},
               1, PLACES | RESHAPES | ENABLES | ADVANCED),
        Apex("Rest State:Gravity", 0.0f, c_sAny),
        Count(Stored, "APEX:Rest State:Max iteration w/o improvement", 50, c_sIterations, ADVANCED),
        Count(Stored, "APEX:Rest State:Max iterations until sleep", 10000, c_sIterations, ADVANCED),
        Apex("Rest State:Filter scalar", 1.2f),
        Setting(Stored, "APEX:Leaf Particles:Wind asset", KPT_FILENAME, "", ADVANCED),
        Apex("Projectiles:Size", 1.0f),
        Apex("Projectiles:Density", 0.1f),
        Apex("Projectiles:Spread", 0.5f),
        Apex("Projectiles:Speed", 100.0f),
        Apex("Projectiles:Variation", 0.0f),

        Switch(UseCompression, "File:Use compression", true, ADVANCED),
        Switch(EmbedGeometry, "File:Embed geometry", true, ENABLES | ADVANCED),
        Switch(ComputeAoOnLoad, "File:Compute AO on load", false, ADVANCED),
        Switch(FixLeafWinding, "File:Fix leaf winding", false, ADVANCED),
        Switch(MaximizeCompatibility, "File:Maximize compatibility", false, BASIC),

        UserData(1), UserData(2), UserData(3), UserData(4), UserData(5),
    };
    // clang-format on

    int freeSlot = FirstStoredOnly;
    // Runs once the list is complete and by reference, so that the records themselves are changed.
    // "APEX:Solver iterations" gets FirstStoredOnly, "APEX:Enable breaking" the slot after it, and
    // so on. Named slots must stay below FirstStoredOnly or outside the run that is handed out, or
    // two settings would share a slot.
    for (SPropertyRecord& record : records)
    {
        if (record.m_iSlot == Stored)
        {
            record.m_iSlot = freeSlot++;
        }
    }
    return records;
}

} // namespace

// Callers get a reference to one object that lives until the program ends, so they can keep it and
// compare by address.
const CNodeClass& CStartNode::GetStartClass()
{
    // A local static is built on the first call only, even when several threads arrive together.
    // ListRecords therefore runs once, and later calls cost no more than a check.
    static const CNodeClass kind(
        {.m_strTypeName = "Tree",
         .m_sClassId = {{0x1d80ed0c, 0x48a7bdc0, 0x6d1d8d82, 0xb2d625f3}},
         .m_sSecondaryClassId = {{0xc61b68c2, 0x46969775, 0x2a203bb7, 0x80ab75ed}},
         .m_pfnCreate = MakeNode<CStartNode>,
         .m_strIconFile = "generator_tree.tga",
         .m_vSeedNames = {"Random Seeds:Physics"},
         .m_vRecords = ListRecords()});
    return kind;
}
