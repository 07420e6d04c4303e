/*
 * Holds a light's parameters in a map from id to a typed value and stores them in a file as a
 * fixed run of fields. The field lists drive both WriteFields and ReadFields, so one list sets the
 * layout for both directions, with the elements, the effects and the photometric description
 * placed between or after them. Constants in the lists belong to no parameter: writing emits them,
 * while reading gathers them in order for UpgradeBefore9420. GetParameter and SetParameter work on
 * the same map, after a few ids that are computed from other entries. Read takes a shorter path
 * through the layout for files older than 7500.
 */
#include "c4d_exporter/document/objects/LightData.h"

#include "c4d_exporter/document/data/Gradient.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/nodes/BaseList2D.h"
#include "c4d_exporter/document/nodes/VectorParameters.h"
#include "math/Saturate.h"

#include <algorithm>
#include <numbers>

namespace c4d
{
namespace
{
constexpr int32_t c_iElementCount = 80013;
constexpr int32_t c_iHalfRange = 90013;
constexpr int32_t c_iSwitch90006 = 90006;
constexpr int32_t c_iLevelWithIes = 6;
// Chunks of a lower level are read as if they had this one.
constexpr int32_t c_iLowestReadLevel = 5;
// Inclusive: a file of version 9419 is still upgraded, one of 9420 is not.
constexpr int32_t c_iLastVersionBeforeUpgrade = 9419;

// Parameters that answer other members
constexpr int32_t c_iFullRange = 100010;
constexpr int32_t c_iFirstNegated = 100018;
constexpr int32_t c_iSecondNegated = 100019;
// Answered by GetParameter only. SetParameter has no case for it and the map has no such id, so
// setting it returns false.
constexpr int32_t c_iReadOnlyCopy = 100027;
constexpr int32_t c_iCopiedFrom = 90003;

// Entries that reading old files puts into the owner's parameters
constexpr int32_t c_iSamples = 100006;
constexpr int32_t c_iFirstGradient = 100025;
constexpr int32_t c_iSecondGradient = 100026;

using Value = LightObjectData::Value;

const std::map<int32_t, Value>& GetDefaults()
{
    // The alternative each default holds fixes the type of its parameter: SetParameter converts to
    // it, so 1.0 and int32_t{1} are not interchangeable here. An id that the field lists name must
    // have an entry, because the getters and WriteFields use at(), which throws for a missing key.
    static const std::map<int32_t, Value> defaults = {
        {1002, int32_t{0}},
        {50000, 0.01},
        {50001, 1.0},
        {50002, 500.0},
        {50003, std::numbers::pi / 2},
        {50004, 100.0},
        {50005, int32_t{250}},
        {50006, int32_t{250}},
        {50007, int32_t{3}},
        {50008, int32_t{1}},
        {50009, int32_t{1}},
        {50010, int32_t{0}},
        {50011, int32_t{0}},
        {50012, int32_t{1}},
        {50013, Vector{}},
        {50015, int32_t{0}},
        {50016, 2.0},
        {60000, int32_t{1}},
        {60001, int32_t{4}},
        {60002, 0.25},
        {60003, 4.0},
        {60004, 1.0},
        {60005, 0.0},
        {60006, 0.0},
        {60007, Vector{1.0, 0.0, 0.0}},
        {60008, int32_t{1}},
        {60009, Vector{100.0, 100.0, 100.0}},
        {70000, int32_t{0}},
        {70001, int32_t{1}},
        {70002, int32_t{1}},
        {70003, int32_t{0}},
        {70004, 1.0},
        {70005, 0.5},
        {70006, 0.0},
        {70009, 0.0},
        {70019, 1.0},
        {70020, 25.0},
        {70021, 0.0},
        {70022, int32_t{0}},
        {70023, int32_t{1}},
        {70027, 500.0},
        {70028, Vector{1.0, 1.0, 1.0}},
        {80000, 1.0},
        {80001, 1.0},
        {80002, 1.0},
        {80003, 1.0},
        {80004, 1.0},
        {80005, 0.0},
        {80006, 1000.0},
        {80007, int32_t{1}},
        {80008, int32_t{1}},
        {80009, int32_t{0}},
        {80010, int32_t{0}},
        {80011, int32_t{0}},
        {80012, int32_t{0}},
        {80013, int32_t{14}},
        {80014, int32_t{0}},
        {80015, int32_t{0}},
        {90000, Vector{1.0, 1.0, 1.0}},
        {90001, 1.0},
        {90002, int32_t{0}},
        {90003, int32_t{0}},
        {90004, int32_t{0}},
        {90005, int32_t{0}},
        {90006, int32_t{1}},
        {90007, int32_t{1}},
        {90008, int32_t{1}},
        {90009, int32_t{0}},
        {90010, 0.0},
        {90011, 0.5235987755982988},
        {90012, 0.0},
        {90013, 100.0},
        {90014, int32_t{0}},
        {90015, int32_t{0}},
        {90018, int32_t{1}},
        {90019, int32_t{0}},
        {90020, int32_t{0}},
        {90021, 0.0},
        {90022, 1.0},
        {90024, 0.0},
        {90025, 500.0},
        {90027, int32_t{0}},
        {90028, int32_t{0}},
        {90029, 0.0},
        {90030, 10.0},
        {90031, 90.0},
        {90032, 100.0},
        {90033, int32_t{0}},
        {91000, int32_t{0}},
        {91001, 1.0},
        {91002, int32_t{10000}},
        {91003, int32_t{0}},
        {91004, 1.0},
        {91005, int32_t{10000}},
        {91006, int32_t{0}},
        {91007, 0.0},
        {91008, 1000.0},
        {LightObjectData::c_iFirstInverted, int32_t{0}},
        {LightObjectData::c_iSecondInverted, int32_t{0}},
    };
    return defaults;
}

/// The elements of preset 2.
const std::array<LightElement, 14> c_aDefaultElements = {{
    {-0.2, 0.03, {0.18, 0.18, 0.18}, 1},
    {-0.15, 0.4, {0.04, 0.04, 0.04}, 3},
    {0.13, 0.018, {0.0, 0.0256, 0.0768}, 3},
    {0.15, 0.05, {0.0, 0.0252, 0.0693}, 2},
    {0.18, 0.027, {0.0, 0.0252, 0.0693}, 3},
    {0.25, 0.015, {0.18, 0.06, 0.0}, 3},
    {0.32, 0.005, {0.6, 0.6, 0.6}, 4},
    {0.44, 0.007, {0.6, 0.6, 0.6}, 4},
    {0.46, 0.052, {0.12, 0.06, 0.0}, 2},
    {0.54, 0.025, {0.18, 0.12, 0.0}, 2},
    {0.6, 0.033, {0.0, 0.27, 0.48}, 4},
    {0.8, 0.1, {0.132, 0.0, 0.0}, 0},
    {0.8, 0.1, {0.0, 0.09, 0.0}, 1},
    {1.0, 0.206, {0.2, 0.2, 0.2}, 11},
}};
} // namespace

/// `m_iId` names the parameter; without one the field is the constant `m_cLiteral`.
struct LightObjectData::Field
{
    // The kind picks the encoding in the file, not the type in the map. Bool and Int both live in
    // the map as int32_t, since Value has no bool alternative.
    enum Kind
    {
        Bool,
        Int,
        Float,
        Vec,
    };

    Kind m_eKind;
    int32_t m_iId = 0;
    Value m_cLiteral = int32_t{0};
    bool m_bReadDropped = false; ///< Read, but the parameter keeps its value.
};

namespace
{
using Field = LightObjectData::Field;

// Zero can mark a constant because no entry of the map has the id 0.
constexpr int32_t c_iNone = 0;

Field B(int32_t id)
{
    return {Field::Bool, id};
}
Field I(int32_t id)
{
    return {Field::Int, id};
}
Field F(int32_t id)
{
    return {Field::Float, id};
}
Field V(int32_t id)
{
    return {Field::Vec, id};
}
Field BL(bool value)
{
    return {Field::Bool, c_iNone, int32_t{value}};
}
Field FL(double value)
{
    return {Field::Float, c_iNone, value};
}
Field VL(const Vector& value)
{
    return {Field::Vec, c_iNone, value};
}

/// Up to the elements.
const std::vector<Field>& GetHeadFields()
{
    // The element count, 80013, must stay in this list, as Read needs it before it reaches the
    // elements. The list holds no constants; one added here would shift the places that the
    // upgrade looks up.
    static const std::vector<Field> fields = {
        F(80002), F(80003), F(80000), F(80001), I(80013), I(80014),
        I(80015), B(80007), B(80008), B(80009), B(80010),
    };
    return fields;
}

/// From the elements up to the element block's curve.
const std::vector<Field>& GetBodyFields()
{
    static const std::vector<Field> fields = []
    {
        // The value of 50004 is written like the others. On reading, it is taken from the file to
        // keep the position right, and then discarded.
        Field dropped = F(50004);
        dropped.m_bReadDropped = true;
        return std::vector<Field>{
            F(80004),
            F(80005),
            F(80006),
            B(80011),
            B(80012),
            F(50016),
            F(50001),
            F(50002),
            dropped,
            F(50003),
            I(50005),
            I(50006),
            I(50007),
            B(50008),
            B(50009),
            B(50010),
            B(50011),
            B(50012),
            V(50013),
            I(60000),
            I(60001),
            F(60002),
            FL(1.0),
            F(60004),
            F(60005),
            F(60006),
            V(60007),
            B(60008),
            B(70000),
            B(70001),
            B(70002),
            B(70003),
            F(70004),
            F(70005),
            F(70006),
            VL({1.0, 1.0, 1.0}),
            VL({1.0, 1.0, 1.0}),
            F(70009),
            V(70028),
            BL(true),
            BL(true),
            B(70023),
            BL(false),
            FL(0.0),
            FL(10.0),
            FL(90.0),
            FL(100.0),
            F(70019),
            F(70020),
            F(70021),
            V(90000),
            F(90001),
            I(90002),
            I(90003),
            I(90004),
            I(90005),
            B(90006),
            B(90008),
            B(90007),
            B(90009),
            F(90010),
            F(90011),
            F(90012),
            F(90013),
            I(90014),
            B(90015),
            B(LightObjectData::c_iFirstInverted),
            B(LightObjectData::c_iSecondInverted),
            B(90018),
            B(90019),
            B(90020),
            F(90021),
            F(90022),
            FL(0.0),
            F(90024),
            F(90025),
            VL({}),
            B(90027),
            B(90028),
            F(90029),
            F(90030),
            F(90031),
            F(90032),
            B(70022),
            FL(0.0),
            V(60009),
            F(60003),
            B(50015),
            B(91000),
            B(91003),
            BL(false),
            F(91001),
            F(91004),
            F(91007),
            F(91008),
            I(91002),
            I(91005),
            I(91006),
            B(90033),
        };
    }();
    return fields;
}

// Places of the constants of the body among those read, for the upgrade of old files
constexpr size_t c_uFirstWhite = 1;
// Follows the first white directly in the body, with no constant between them.
constexpr size_t c_uSecondWhite = 2;
constexpr size_t c_uSampleScale = 10;
constexpr size_t c_uGradientColor = 11;
constexpr size_t c_uRangeScale = 12;

// The fields that come after the effects. Files older than 7500 end before them, so Read has to
// derive 70027 for those itself.
const std::vector<Field>& GetTailFields()
{
    static const std::vector<Field> fields = {F(50000), F(70027), I(1002)};
    return fields;
}

// Integers widen to double without loss, so one accessor serves both number types. A vector has no
// single number and answers 0.0.
double AsFloat(const Value& value)
{
    return std::visit(
        [](const auto& held) -> double
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, Vector>)
            {
                return 0.0;
            }
            else
            {
                return static_cast<double>(held);
            }
        },
        value);
}

// A number answers a zero vector instead of throwing.
Vector AsVector(const Value& value)
{
    const Vector* const vector = std::get_if<Vector>(&value);
    return vector ? *vector : Vector{};
}
} // namespace

// The map must be filled before the preset is applied, because the preset overwrites the element
// count in it. A new light thus has the 14 elements of the table in use.
LightObjectData::LightObjectData() : m_mValues(GetDefaults())
{
    SetElementPreset(LightEffectData::c_iDefaultPreset);
}

void LightObjectData::SetElementPreset(int32_t preset)
{
    if (preset == LightEffectData::c_iUnchangedPreset)
    {
        return;
    }
    // Every preset lays out the same elements; only the default one puts them in use.
    m_aElements.fill({});
    // The table covers 14 of the 40 places; the fill before it resets the other 26, so that
    // nothing of an earlier setting stays behind them.
    std::ranges::copy(c_aDefaultElements, m_aElements.begin());
    m_mValues[c_iElementCount] = int32_t{
        preset == LightEffectData::c_iDefaultPreset ? int32_t{c_aDefaultElements.size()} : 0};
}

// Goes through double, which holds each int32_t exactly, so integers come back unchanged; a double
// loses its fraction.
int32_t LightObjectData::GetInt(int32_t id) const
{
    return static_cast<int32_t>(AsFloat(m_mValues.at(id)));
}

double LightObjectData::GetFloat(int32_t id) const
{
    return AsFloat(m_mValues.at(id));
}

Vector LightObjectData::GetVector(int32_t id) const
{
    return AsVector(m_mValues.at(id));
}

size_t LightObjectData::GetElementCount() const
{
    // Keeps the loop in Write inside m_aElements whatever the map holds: 55 counts as 40, and -1
    // as 0.
    return static_cast<size_t>(std::clamp(GetInt(c_iElementCount), 0, int32_t{c_uMaxElements}));
}

// Writes the fields in list order, with no ids or tags of its own, so the order of the list is the
// format itself.
void LightObjectData::WriteFields(HyperFile& file, std::span<const Field> fields) const
{
    for (const Field& field : fields)
    {
        // Both branches are const lvalues of the same type, so the reference binds to the stored
        // value without a copy.
        const Value& value = field.m_iId != c_iNone ? m_mValues.at(field.m_iId) : field.m_cLiteral;
        switch (field.m_eKind)
        {
        case Field::Bool:
            file.WriteBool(AsFloat(value) != 0.0);
            break;
        case Field::Int:
            file.WriteInt32(static_cast<int32_t>(AsFloat(value)));
            break;
        case Field::Float:
            file.WriteFloat(AsFloat(value));
            break;
        case Field::Vec:
            file.WriteVector(AsVector(value));
            break;
        }
    }
}

// Mirrors WriteFields: it takes one value from the file for each field, whatever then becomes of
// it. Parameters go into the map with the alternative that matches their kind, and constants are
// appended to `literals`.
void LightObjectData::ReadFields(HyperFile& file, std::span<const Field> fields,
                                 std::vector<Value>& literals)
{
    for (const Field& field : fields)
    {
        Value value;
        switch (field.m_eKind)
        {
        case Field::Bool:
        {
            // The number and flag locals start at zero, so a read that leaves its argument
            // untouched yields 0 and not an indeterminate value.
            bool flag = false;
            file.ReadBool(flag);
            value = int32_t{flag};
            break;
        }
        case Field::Int:
        {
            int32_t number = 0;
            file.ReadInt32(number);
            value = number;
            break;
        }
        case Field::Float:
        {
            double number = 0.0;
            file.ReadFloat(number);
            value = number;
            break;
        }
        case Field::Vec:
        {
            Vector vector;
            file.ReadVector(vector);
            value = vector;
            break;
        }
        }
        if (field.m_iId == c_iNone)
        {
            // Appending in list order is what makes the index in `literals` equal to the
            // constant's place in the body.
            literals.push_back(value);
        }
        else if (!field.m_bReadDropped)
        {
            m_mValues[field.m_iId] = value;
        }
    }
}

// The order of the blocks here is the one Read expects: head, elements, body, effects, tail, then
// the photometric description. Only the elements in use are written.
void LightObjectData::Write(HyperFile& file)
{
    WriteFields(file, GetHeadFields());
    for (size_t index = 0; index < GetElementCount(); ++index)
    {
        const LightElement& element = m_aElements[index];
        file.WriteValues(element.m_fA, element.m_fB, element.m_cColor, element.m_iKind);
    }
    WriteFields(file, GetBodyFields());
    // When the effects fail, the rest is left out, since anything after a broken block would be
    // out of place.
    if (!m_cEffects.Write(file))
    {
        return;
    }
    WriteFields(file, GetTailFields());
    // The flag tells Read whether a description follows, so it is written even when there is none.
    file.WriteBool(m_pIes != nullptr);
    if (m_pIes)
    {
        m_pIes->Write(file);
    }
}

// Reads what Write lays out, and the older layout in which single effect elements are spread
// around the light's own elements. Returns false for a bad element count, failed effects or a
// description that could not be allocated.
bool LightObjectData::Read(HyperFile& file, int32_t, int32_t level)
{
    level = std::max(level, c_iLowestReadLevel);
    std::vector<Value> literals;
    ReadFields(file, GetHeadFields(), literals);
    const bool before7500 = file.IsOlderThan7500();
    if (before7500)
    {
        // In this layout the tail element of the effects comes ahead of the light's own elements,
        // and the two arrays follow them. It has to be consumed here even though the count has
        // just been read.
        LightEffectData::ElementA& tail = m_cEffects.m_sTail;
        file.ReadValues(tail.m_fA0, tail.m_fA1, tail.m_cColor, tail.m_iKind);
    }

    const int32_t count = GetInt(c_iElementCount);
    // The count comes from the file and serves as an index bound below, so anything outside 0 to
    // 40 is refused before the first element is touched.
    if (!file.Require(count >= 0 && count <= int32_t{c_uMaxElements}))
    {
        return false;
    }
    // Elements from `count` onward keep what they held before the read.
    for (int32_t index = 0; index < count; ++index)
    {
        LightElement& element = m_aElements[index];
        file.ReadValues(element.m_fA, element.m_fB, element.m_cColor, element.m_iKind);
    }
    if (before7500)
    {
        for (LightEffectData::ElementB& element : m_cEffects.m_aElementsB)
        {
            file.ReadValues(element.m_aSwitches, element.m_aInts, element.m_aFloats,
                            element.m_cColor, element.m_iKind);
        }
        for (LightEffectData::ElementA& element : m_cEffects.m_aElementsA)
        {
            file.ReadValues(element.m_fA0, element.m_fA1, element.m_cColor, element.m_iKind);
        }
    }

    ReadFields(file, GetBodyFields(), literals);
    // Has to come after the body, because the upgrade uses both its constants and the parameters
    // it has just set.
    if (file.GetFileVersion() <= c_iLastVersionBeforeUpgrade)
    {
        UpgradeBefore9420(literals);
    }
    if (before7500)
    {
        // These files have no tail fields, so 70027 is taken from the colour. A colour of (0, 250,
        // 500) gives 70027 = 500 and leaves (0, 0.5, 1) in 70028.
        const auto [brightest, colour] = SplitBrightness(GetVector(70028));
        m_mValues[70027] = brightest;
        m_mValues[70028] = colour;
        return true;
    }

    if (!m_cEffects.Read(file, level))
    {
        return false;
    }
    ReadFields(file, GetTailFields(), literals);
    // The level is tested first so that a chunk of level 5, which has no flag, does not have a
    // value consumed from it.
    if (bool hasIes = false; level >= c_iLevelWithIes && file.ReadBool(hasIes) && hasIes)
    {
        auto ies = AnswerWithoutMemory<std::unique_ptr<IESLight>>(
            nullptr, [] { return std::make_unique<IESLight>(); });
        if (!ies)
        {
            return false;
        }
        // A description that fails to read is dropped, and the light itself still counts as read.
        m_pIes = ies->Read(file) ? std::move(ies) : nullptr;
    }
    return true;
}

// Turns constants that old files used as real values into parameters. Samples and gradients go to
// the owner's container, as their ids are not in the light's map. Without an owner, only the
// scaling of 90001 at the end takes place.
void LightObjectData::UpgradeBefore9420(const std::vector<Value>& literals)
{
    const double rangeScale = AsFloat(literals.at(c_uRangeScale));
    const double sampleScale = AsFloat(literals.at(c_uSampleScale));
    if (BaseList2D* const owner = GetOwner())
    {
        GeContainer& parameters = owner->GetDataInstance();
        // A scale of 0.5 gives 50 samples; 0.1 would give 10 and is raised to 16. The conversion
        // saturates, so a huge scale does not overflow the integer.
        parameters.SetInt32(c_iSamples, std::max(16, SaturateToInt<int32_t>(rangeScale * 100.0)));
        const Vector gradientColor = AsVector(literals.at(c_uGradientColor));
        // With 90019 on, the gradient runs from the colour among the constants to the light's own
        // 90000.
        if (GetInt(90019) != 0)
        {
            Gradient gradient;
            gradient.InsertKnot({gradientColor, 1.0, 0.0, 0.5});
            gradient.InsertKnot({GetVector(90000), 1.0, 1.0, 0.5});
            parameters.SetData(c_iFirstGradient, GeVariant::FromCustomData(std::move(gradient)));
        }
        if (GetInt(70000) != 0 || GetInt(90019) != 0)
        {
            // Taken before 70000 is set to 1 below. With 70000 on, the file's two separate colours
            // are used; with only 90019 on, the second gradient gets the same colours as the
            // first.
            const bool own = GetInt(70000) != 0;
            Gradient gradient;
            gradient.InsertKnot(
                {own ? AsVector(literals.at(c_uFirstWhite)) : gradientColor, 1.0, 0.0, 0.5});
            gradient.InsertKnot(
                {own ? AsVector(literals.at(c_uSecondWhite)) : GetVector(90000), 1.0, 1.0, 0.5});
            parameters.SetData(c_iSecondGradient, GeVariant::FromCustomData(std::move(gradient)));
            if (sampleScale != 0.0)
            {
                // A scale of -4 gives 0.25. For a scale of 0 there is no reciprocal, and 70019
                // stays as read.
                m_mValues[70019] = 1.0 / std::abs(sampleScale);
            }
            m_mValues[70000] = int32_t{1};
        }
    }
    // The scale applies with its sign, and whether or not there is an owner: 2.0 with a scale of
    // 0.5 becomes 1.0. WriteFields puts 0.0 in this place, so running the upgrade on a newer file
    // would wipe out 90001.
    m_mValues[90001] = GetFloat(90001) * sampleScale;
}

bool LightObjectData::CopyTo(PrivateChunk& destination, uint32_t, TransArray*) const
{
    // A destination of another class gives null here, and the copy is refused before anything is
    // changed.
    auto* const copy = dynamic_cast<LightObjectData*>(&destination);
    if (!copy)
    {
        return false;
    }
    copy->m_mValues = m_mValues;
    copy->m_aElements = m_aElements;
    copy->m_cEffects = m_cEffects;
    if (m_pIes)
    {
        // Copied by value, since each light is the sole owner of its description.
        copy->m_pIes = std::make_unique<IESLight>(*m_pIes);
    }
    return true;
}

// Computed ids are answered first, then the map. An id found in neither returns false and leaves
// `value` alone.
bool LightObjectData::GetParameter(const ParamPath& path, GeVariant& value) const
{
    const int32_t id = path.GetLevel(0).m_iId;
    switch (id)
    {
    case c_iFullRange:
        // The map keeps half the range: the default of 100 in 90013 is answered as 200.
        value = 2.0 * GetFloat(c_iHalfRange);
        return true;
    case c_iFirstNegated:
        value = int32_t{GetInt(c_iFirstInverted) == 0};
        return true;
    case c_iSecondNegated:
        value = int32_t{GetInt(c_iSecondInverted) == 0};
        return true;
    case c_iReadOnlyCopy:
        value = GetInt(c_iCopiedFrom);
        return true;
    default:
        break;
    }
    // Also hides the two inverted switches, whose ids -1 and -2 are in the map but must be reached
    // through their negated parameters.
    if (id <= 0)
    {
        return false;
    }
    const auto found = m_mValues.find(id);
    if (found == m_mValues.end())
    {
        return false;
    }
    std::visit(
        [&](const auto& held)
        {
            if constexpr (std::is_same_v<std::decay_t<decltype(held)>, Vector>)
            {
                // Receives the whole path rather than just the id, unlike the plain numbers below.
                GetVectorParameter(path, held, value);
            }
            else
            {
                value = held;
            }
        },
        found->second);
    return true;
}

// The counterpart of GetParameter. Entries are only changed, not added, so an unknown id returns
// false.
bool LightObjectData::SetParameter(const ParamPath& path, const GeVariant& value)
{
    const int32_t id = path.GetLevel(0).m_iId;
    switch (id)
    {
    case c_iFullRange:
        m_mValues[c_iHalfRange] = value.GetFloat() / 2.0;
        return true;
    case c_iFirstNegated:
        // The first switch carries the second along: setting 100018 to 1 stores 0 under both
        // inverted ids and 1 in 90006. To give the two different values, set this one before
        // 100019, or it overwrites the second.
        m_mValues[c_iFirstInverted] = int32_t{value.GetInt32() == 0};
        m_mValues[c_iSecondInverted] = int32_t{value.GetInt32() == 0};
        m_mValues[c_iSwitch90006] = value.GetInt32();
        return true;
    case c_iSecondNegated:
        // Leaves the first switch alone but still replaces 90006, so 90006 follows whichever of
        // the two was set last.
        m_mValues[c_iSecondInverted] = int32_t{value.GetInt32() == 0};
        m_mValues[c_iSwitch90006] = value.GetInt32();
        return true;
    default:
        break;
    }
    if (id <= 0)
    {
        return false;
    }
    const auto found = m_mValues.find(id);
    if (found == m_mValues.end())
    {
        return false;
    }
    Value& held = found->second;
    // The alternative already held decides the conversion, so an entry keeps its type whatever
    // type the caller passes.
    if (auto* const vector = std::get_if<Vector>(&held))
    {
        SetVectorParameter(path, *vector, value);
    }
    else if (std::holds_alternative<double>(held))
    {
        held = value.GetFloat();
    }
    else if (id == c_iElementCount)
    {
        // A count of 100 is stored as 40 and -3 as 0, so the stored count matches the places in
        // m_aElements.
        held = std::clamp(value.GetInt32(), 0, int32_t{c_uMaxElements});
    }
    else
    {
        held = value.GetInt32();
    }
    return true;
}
// (0.5, 2, 1) gives 2 and (0.25, 1, 0.5). The test for a positive maximum avoids a division by
// zero; a colour with no positive component comes back as black beside its largest component.
std::pair<double, Vector> SplitBrightness(const Vector& colour)
{
    const double brightest = std::max({colour.x, colour.y, colour.z});
    return {brightest, brightest > 0.0 ? colour / brightest : Vector{}};
}
} // namespace c4d
