/*
 * Holds an ordered list of blend layers and the behaviour that all layers share, driven by the
 * tables of each kind. A layer keeps one value per table entry in table order, and reading,
 * writing, copying and comparing walk values and table side by side. The list writes a count, a
 * level and then one record per layer; the level read back decides which later additions a record
 * contains. Folders hold a list of their own, so these operations recurse through them. Values can
 * be set by id, which only converts them, or by index, which also applies the entry's rule.
 */
#include "c4d_exporter/document/data/BlendLayers.h"

#include "c4d_exporter/document/base/LibraryError.h"
#include "c4d_exporter/document/data/GeContainer.h"
#include "c4d_exporter/document/data/Gradient.h"
#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/host/HostMemory.h"

#include <utility>

namespace c4d
{
namespace
{
/// A record holds at least its kind, two Int32, a Bool and a String.
constexpr size_t c_uMinRecordBytes = 20;

/// From this level on, a record ends with flag 1000.
constexpr int32_t c_iLevelWithFlag1000 = 2;

// A gradient is stored in a file as entry 1 of a container. Entry 1000 is used only in memory, for
// the temporary container through which a sub-path reaches into a gradient.
constexpr int32_t c_iGradientEntry = 1;
constexpr int32_t c_iGradientLevelId = 1000;
// Must be the id of the flag in the HSL kind's table, since IsFlagSet takes an unknown id as not
// set.
constexpr int32_t c_iHsl360Flag = 2003;

GeVariant MakeDefault(const SBlendParameter& parameter)
{
    // Flags are kept as Int32 values of 0 or 1, so they share the integer case and later code
    // reads them with GetInt32.
    switch (parameter.m_eForm)
    {
    case BlendForm::Int32:
    case BlendForm::Flag:
        return static_cast<int32_t>(parameter.m_fDefault);
    case BlendForm::Float:
        return parameter.m_fDefault;
    case BlendForm::Vector:
        return parameter.m_cDefaultVector;
    case BlendForm::Gradient:
        return GeVariant::FromCustomData(Gradient());
    }
    return {};
}

/// The value in the form of the parameter; empty for a gradient of the wrong type.
GeVariant Convert(BlendForm form, const GeVariant& value)
{
    switch (form)
    {
    case BlendForm::Int32:
        return value.GetInt32();
    case BlendForm::Flag:
        // Any number other than 0 becomes 1, so a flag set to 7 compares equal to one set to 1.
        return static_cast<int32_t>(value.GetInt32() != 0);
    case BlendForm::Float:
        return value.GetFloat();
    case BlendForm::Vector:
        return value.GetVector();
    case BlendForm::Gradient:
        return value.GetTypeCode() == Gradient::c_iType ? value : GeVariant();
    }
    return {};
}

bool WriteValue(HyperFile& file, BlendForm form, const GeVariant& value)
{
    switch (form)
    {
    case BlendForm::Int32:
        return file.WriteInt32(value.GetInt32());
    case BlendForm::Flag:
        return file.WriteBool(value.GetInt32() != 0);
    case BlendForm::Float:
        return file.WriteFloat(value.GetFloat());
    case BlendForm::Vector:
        return file.WriteVector(value.GetVector());
    case BlendForm::Gradient:
        return file.WriteContainer(GeContainer{{c_iGradientEntry, value}});
    }
    return false;
}

bool ReadValue(HyperFile& file, BlendForm form, GeVariant& value)
{
    // Each form must consume just what WriteValue wrote for it, or the values after it are read
    // from the wrong place.
    switch (form)
    {
    case BlendForm::Int32:
    {
        int32_t number = 0;
        file.ReadInt32(number);
        value = number;
        break;
    }
    case BlendForm::Flag:
    {
        bool flag = false;
        file.ReadBool(flag);
        value = static_cast<int32_t>(flag);
        break;
    }
    case BlendForm::Float:
    {
        double number = 0.0;
        file.ReadFloat(number);
        value = number;
        break;
    }
    case BlendForm::Vector:
    {
        Vector vector;
        file.ReadVector(vector);
        value = vector;
        break;
    }
    case BlendForm::Gradient:
    {
        GeContainer holder;
        file.ReadContainer(holder);
        const GeVariant& gradient = holder.Find(c_iGradientEntry);
        // A container without a gradient leaves `value` as it was, so the layer never holds
        // another type there.
        if (file.Require(gradient.GetTypeCode() == Gradient::c_iType))
        {
            value = gradient;
        }
        break;
    }
    }
    return file.IsGood();
}

/// The path into the container that stands in for a gradient: its entry, then the sub-path.
ParamPath GradientPath(const ParamPath& subPath)
{
    // A sub-path of levels a and b becomes 1000, a, b; an empty sub-path names the gradient as a
    // whole.
    ParamPath path = {{c_iGradientLevelId, Gradient::c_iType}};
    for (int index = 0; index < subPath.GetDepth(); ++index)
    {
        path.AddLevel(subPath.GetLevel(index));
    }
    return path;
}

/// The component of a vector that a sub-path names, or -1 for the whole vector.
int ComponentOf(const ParamPath& subPath)
{
    // The result is the distance from the X id, so X gives 0 and Z gives 2. A level that is not a
    // Float, or whose id lies outside X to Z, means the whole vector.
    const ParamLevel level = subPath.GetLevel(0);
    if (level.m_iType != DataType::Float || level.m_iId < ParamLevel::c_iX ||
        level.m_iId > ParamLevel::c_iZ)
    {
        return -1;
    }
    return level.m_iId - ParamLevel::c_iX;
}

double& Component(Vector& vector, int component)
{
    return component == 0 ? vector.x : component == 1 ? vector.y : vector.z;
}
} // namespace

// The list

CBlendLayers::~CBlendLayers() = default;

BlendLayer* CBlendLayers::GetLayer(size_t index) const
{
    // An index past the end gives null, which a folder without children relies on when asked for
    // its first one. The list keeps ownership.
    return index < m_vLayers.size() ? m_vLayers[index].get() : nullptr;
}

BlendLayer* CBlendLayers::AddLayer(int32_t kind, int32_t creationValue, bool append)
{
    const auto add = [&]() -> BlendLayer*
    {
        // Everything that can run out of memory happens inside this lambda, so the caller gets
        // null instead of an exception. The layer belongs to a unique_ptr until the list takes it.
        std::unique_ptr<BlendLayer> layer = AllocLayer(kind);
        if (!layer)
        {
            return nullptr;
        }
        layer->m_bFlag1001 = false;
        layer->m_iWord1002 = 0;
        layer->m_iCreationValue = creationValue;
        return &Insert(std::move(layer), append);
    };
    return AnswerWithoutMemory<BlendLayer*>(nullptr, add);
}

BlendLayer& CBlendLayers::Insert(std::unique_ptr<BlendLayer> layer, bool append)
{
    // The owner is set here, so added and loaded layers both get it. Layers live on the heap, so a
    // reference to one stays valid when the vector grows or shifts.
    layer->m_pOwner = this;
    const auto place = append ? m_vLayers.end() : m_vLayers.begin();
    return **m_vLayers.insert(place, std::move(layer));
}

bool CBlendLayers::CopyLayersTo(CBlendLayers& destination, TransArray* translation) const
{
    // The old layers go first, so a failure part of the way leaves the destination with the copies
    // made so far. Each copy is created by kind and then filled by the layer's own CopyTo, which
    // for a folder comes back here for its children.
    destination.Clear();
    for (const auto& layer : m_vLayers)
    {
        BlendLayer* const copy =
            destination.AddLayer(layer->GetKind(), layer->m_iCreationValue, true);
        if (!copy || !layer->CopyTo(*copy, translation))
        {
            return false;
        }
    }
    return destination.GetCount() == GetCount();
}

bool CBlendLayers::Differs(const CBlendLayers& other) const
{
    // Equal counts are settled first, because the loop indexes both lists with the same number.
    if (other.GetCount() != GetCount())
    {
        return true;
    }
    for (size_t index = 0; index < GetCount(); ++index)
    {
        if (m_vLayers[index]->Differs(*other.m_vLayers[index]))
        {
            return true;
        }
    }
    return false;
}

bool CBlendLayers::Write(HyperFile& file) const
{
    file.WriteCount(m_vLayers.size());
    file.WriteInt32(c_iLevel);
    for (const auto& layer : m_vLayers)
    {
        if (!WriteLayer(file, *layer))
        {
            return false;
        }
    }
    return file.IsGood();
}

bool CBlendLayers::WriteLayer(HyperFile& file, const BlendLayer& layer) const
{
    // The kind goes first because the reader needs it to create the layer that takes the rest.
    // Flag 1000 goes last, after the layer's own data, where ReadLayer expects it from level 2 on.
    file.WriteValues(layer.GetKind(), layer.m_bFlag1001, layer.m_strName, layer.m_iCreationValue,
                     layer.m_iWord1002);
    layer.Write(file);
    file.WriteBool(layer.m_bFlag1000);
    return file.IsGood();
}

bool CBlendLayers::Read(HyperFile& file)
{
    // Lives until the function returns, so a folder's child list, read from inside this loop,
    // opens its own while this one is still active.
    const HyperFile::Nesting nesting(file);
    Clear();
    size_t count = 0;
    int32_t level = 0;
    file.ReadCount(count, c_uMinRecordBytes);
    file.ReadInt32(level);
    // Stops at the first error even if the count promises more. Layers read before the error stay
    // in the list, so a false answer does not mean an empty list.
    while (file.IsGood() && m_vLayers.size() < count)
    {
        std::unique_ptr<BlendLayer> layer = ReadLayer(file, level);
        if (!layer)
        {
            return false;
        }
        Insert(std::move(layer), true);
    }
    return file.IsGood();
}

std::unique_ptr<BlendLayer> CBlendLayers::ReadLayer(HyperFile& file, int32_t level)
{
    int32_t kind = 0;
    if (!file.ReadInt32(kind))
    {
        return nullptr;
    }
    std::unique_ptr<BlendLayer> layer = AllocLayer(kind);
    // A record does not store its length, so one of an unknown kind cannot be skipped and the
    // whole read fails.
    if (!file.Require(layer != nullptr))
    {
        return nullptr;
    }

    file.ReadValues(layer->m_bFlag1001, layer->m_strName, layer->m_iCreationValue,
                    layer->m_iWord1002);
    // The result can be ignored, as the file remembers an error and the last line checks it. The
    // level is passed on so that each parameter can tell whether the record holds it.
    layer->Read(file, level);
    if (level >= c_iLevelWithFlag1000)
    {
        file.ReadBool(layer->m_bFlag1000);
    }
    return file.IsGood() ? std::move(layer) : nullptr;
}

// The common part of every layer

BlendLayer::BlendLayer(const SBlendKind& kind) : m_strName(kind.m_pszName), m_sKind(kind)
{
    // This sets up the rule that the other loops rely on: value i belongs to table entry i, and
    // both have the same length.
    for (const SBlendParameter& parameter : kind.m_aParameters)
    {
        m_vValues.push_back(MakeDefault(parameter));
    }
}

const WideString& BlendLayer::GetName()
{
    return m_strName;
}

const GeVariant* BlendLayer::FindValue(int32_t id) const
{
    for (size_t index = 0; index < m_vValues.size(); ++index)
    {
        if (m_sKind.m_aParameters[index].m_iId == id)
        {
            return &m_vValues[index];
        }
    }
    return nullptr;
}

GeVariant* BlendLayer::FindValue(int32_t id)
{
    return const_cast<GeVariant*>(std::as_const(*this).FindValue(id));
}

bool BlendLayer::IsFlagSet(int32_t id) const
{
    const GeVariant* const value = FindValue(id);
    return value && value->GetInt32() != 0;
}

bool BlendLayer::CopyCommonTo(BlendLayer& destination) const
{
    // The kind is checked before anything is written, so a refused copy leaves the destination
    // alone. Equal kinds also mean equal numbers of values, which the loop in CopyTo needs.
    if (destination.GetKind() != GetKind())
    {
        return false;
    }
    destination.m_strName = m_strName;
    destination.m_bFlag1000 = m_bFlag1000;
    destination.m_bFlag1001 = m_bFlag1001;
    destination.m_iWord1002 = m_iWord1002;
    destination.m_iCreationValue = m_iCreationValue;
    return true;
}

bool BlendLayer::CopyTo(BlendLayer& destination, TransArray* translation) const
{
    if (!CopyCommonTo(destination))
    {
        return false;
    }
    for (size_t index = 0; index < m_vValues.size(); ++index)
    {
        m_vValues[index].CopyTo(destination.m_vValues[index], translation);
    }
    return true;
}

bool BlendLayer::Read(HyperFile& file, int32_t listLevel)
{
    for (size_t index = 0; index < m_vValues.size() && file.IsGood(); ++index)
    {
        const SBlendParameter& parameter = m_sKind.m_aParameters[index];
        // A parameter added after the file's level is not in the record: it keeps its default and
        // no bytes are consumed.
        if (listLevel >= parameter.m_iSinceLevel)
        {
            ReadValue(file, parameter.m_eForm, m_vValues[index]);
        }
    }
    return file.IsGood();
}

bool BlendLayer::Write(HyperFile& file) const
{
    for (size_t index = 0; index < m_vValues.size(); ++index)
    {
        // Written without a level test, since Write stores the current level c_iLevel with each
        // list.
        WriteValue(file, m_sKind.m_aParameters[index].m_eForm, m_vValues[index]);
    }
    return file.IsGood();
}

bool BlendLayer::Differs(const BlendLayer& other) const
{
    // The kind must be compared before the values, as layers of different kinds may hold different
    // numbers of them.
    if (other.GetKind() != GetKind() || other.m_strName != m_strName ||
        other.m_bFlag1000 != m_bFlag1000 || other.m_bFlag1001 != m_bFlag1001 ||
        other.m_iWord1002 != m_iWord1002 || other.m_iCreationValue != m_iCreationValue)
    {
        return true;
    }
    for (size_t index = 0; index < m_vValues.size(); ++index)
    {
        if (!(m_vValues[index] == other.m_vValues[index]))
        {
            return true;
        }
    }
    return false;
}

bool BlendLayer::IsSameLayer(const BlendLayer* other, bool) const
{
    // Looser than Differs: kind and name decide, and parameter values do not count. Null never
    // matches. Folders and colorize layers add their own conditions to this.
    return other && other->GetKind() == GetKind() && other->m_strName == m_strName;
}

bool BlendLayer::GetParameter(int32_t id, GeVariant& value) const
{
    switch (id)
    {
    case 1000:
        value = static_cast<int32_t>(m_bFlag1000);
        return true;
    case 1001:
        value = static_cast<int32_t>(m_bFlag1001);
        return true;
    case 1002:
        value = m_iWord1002;
        return true;
    default:
        break;
    }
    // An unknown id leaves `value` untouched and gives false.
    const GeVariant* const stored = FindValue(id);
    if (stored)
    {
        value = *stored;
    }
    return stored != nullptr;
}

bool BlendLayer::SetParameter(int32_t id, const GeVariant& value)
{
    switch (id)
    {
    case 1000:
        m_bFlag1000 = value.GetInt32() != 0;
        return true;
    case 1001:
        m_bFlag1001 = value.GetInt32() != 0;
        return true;
    case 1002:
        m_iWord1002 = value.GetInt32();
        return true;
    default:
        break;
    }
    for (size_t index = 0; index < m_vValues.size(); ++index)
    {
        const SBlendParameter& parameter = m_sKind.m_aParameters[index];
        if (parameter.m_iId == id)
        {
            // Converted to the parameter's form but not limited to a range: setting 2000 of a
            // brightness layer to 5 stores 5, while setting it by index stores 1. An empty result,
            // from a value that is no gradient, keeps the old one.
            GeVariant converted = Convert(parameter.m_eForm, value);
            if (converted.GetTypeCode() == DataType::None)
            {
                return false;
            }
            m_vValues[index] = std::move(converted);
            return true;
        }
    }
    return false;
}

bool BlendLayer::GetParameterByIndex(int index, const ParamPath& subPath, GeVariant& value,
                                     uint32_t& flags) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_sKind.m_aIndexed.size())
    {
        return false;
    }
    const SIndexedParameter& parameter = m_sKind.m_aIndexed[index];
    const GeVariant& stored = *FindValue(parameter.m_iId);
    if (parameter.m_eRule == IndexRule::Gradient)
    {
        // The gradient is placed in a temporary container so that the container's own path lookup
        // can resolve the sub-path.
        const GeContainer holder = {{c_iGradientLevelId, stored}};
        if (!holder.GetParameter(GradientPath(subPath), value))
        {
            ReportLibraryError();
            return false;
        }
    }
    else if (const int component = ComponentOf(subPath);
             parameter.m_eRule == IndexRule::Vector && component >= 0)
    {
        // A single component is answered as a number; without a component in the sub-path, the
        // branch below gives the whole vector.
        Vector vector = stored.GetVector();
        value = Component(vector, component);
    }
    else
    {
        value = stored;
    }
    flags |= c_uIndexHandled;
    return true;
}

bool BlendLayer::SetParameterByIndex(int index, const ParamPath& subPath, const GeVariant& value,
                                     uint32_t& flags)
{
    if (index < 0 || static_cast<size_t>(index) >= m_sKind.m_aIndexed.size())
    {
        return false;
    }
    // The handled bit is added only after success, and the other bits in `flags` are kept.
    if (!SetIndexed(m_sKind.m_aIndexed[index], subPath, value))
    {
        return false;
    }
    flags |= c_uIndexHandled;
    return true;
}

bool BlendLayer::SetIndexed(const SIndexedParameter& parameter, const ParamPath& subPath,
                            const GeVariant& value)
{
    GeVariant& stored = *FindValue(parameter.m_iId);
    switch (parameter.m_eRule)
    {
    case IndexRule::Clamp:
        // The type of the stored value decides, not that of the new one: 9 for the Int32 parameter
        // with range 0 to 6 stores 6, and an opacity of 1.7 stores 1.0.
        if (stored.GetTypeCode() == DataType::Int32)
        {
            stored = std::clamp(value.GetInt32(), static_cast<int32_t>(parameter.m_fMin),
                                static_cast<int32_t>(parameter.m_fMax));
        }
        else
        {
            stored = std::clamp(value.GetFloat(), parameter.m_fMin, parameter.m_fMax);
        }
        return true;
    case IndexRule::Unchanged:
        stored = stored.GetTypeCode() == DataType::Float ? GeVariant(value.GetFloat())
                                                         : GeVariant(value.GetInt32());
        return true;
    case IndexRule::Hue:
        // A hue of 270 is kept while the flag is set and becomes 180 without it.
        stored = IsFlagSet(c_iHsl360Flag) ? std::clamp(value.GetFloat(), 0.0, 360.0)
                                          : std::clamp(value.GetFloat(), -180.0, 180.0);
        return true;
    case IndexRule::Saturation:
        stored = std::clamp(value.GetFloat(), IsFlagSet(c_iHsl360Flag) ? 0.0 : -1.0, 1.0);
        return true;
    case IndexRule::Levels:
        stored = std::clamp(value.GetInt32(), 1, 255);
        return true;
    case IndexRule::Vector:
        // Setting only Y of (1, 1, 1) to 2 stores (1, 2, 1); without a component the whole vector
        // is replaced.
        if (const int component = ComponentOf(subPath); component >= 0)
        {
            Vector vector = stored.GetVector();
            Component(vector, component) = value.GetFloat();
            stored = vector;
        }
        else
        {
            stored = value.GetVector();
        }
        return true;
    case IndexRule::Gradient:
    {
        // A path that ends at the gradient itself would put the value in its place.
        GeContainer holder = {{c_iGradientLevelId, stored}};
        // Bound before the set and checked after it, so it shows what the set left in the entry.
        // The layer takes the entry only if it is still a gradient; otherwise the old one stays.
        const GeVariant& changed = holder.Find(c_iGradientLevelId);
        if (!holder.SetParameter(GradientPath(subPath), value) ||
            changed.GetTypeCode() != Gradient::c_iType)
        {
            ReportLibraryError();
            return false;
        }
        stored = changed;
        return true;
    }
    }
    return false;
}

// The value of a layer shader

bool iBlendDataType::CopyTo(iBlendDataType& destination, TransArray* translation) const
{
    // The counter is copied first, so it has changed even when copying the layers fails.
    destination.m_iCounter = m_iCounter;
    return m_pLayers->CopyLayersTo(*destination.m_pLayers, translation);
}

bool iBlendDataType::operator==(const iBlendDataType& other) const
{
    return m_iCounter == other.m_iCounter && !m_pLayers->Differs(*other.m_pLayers);
}

bool iBlendDataType::Write(HyperFile& file) const
{
    // The counter follows the list, and Read takes them in the same order.
    return m_pLayers->Write(file) && file.WriteInt32(m_iCounter);
}

bool iBlendDataType::Read(HyperFile& file, int32_t)
{
    if (!m_pLayers->Read(file))
    {
        return false;
    }
    // The counter's read does not count: its error stays in the file.
    file.ReadInt32(m_iCounter);
    return true;
}
} // namespace c4d
