#pragma once

#include "c4d_exporter/document/data/GeVariant.h"
#include "c4d_exporter/document/data/ParamPath.h"

#include <memory>
#include <span>
#include <vector>

namespace c4d
{
class BlendFolder;
class BlendLayer;

/// How a layer holds one of its own parameters, and so how it is set, compared and written.
enum class BlendForm
{
    Int32,
    Float,
    Flag, ///< An Int32 that the setter by ID makes 0 or 1; written as a Bool
    Vector,
    Gradient, ///< Written as a container that holds the gradient under ID 1
};

/// How the setter by index treats a parameter.
enum class IndexRule
{
    Clamp,      ///< Into [min, max]
    Unchanged,  ///< As given, integers included
    Hue,        ///< Into [-180, 180], or [0, 360] while flag 2003 is set
    Saturation, ///< Into [-1, 1], or [0, 1] while flag 2003 is set
    Levels,     ///< 0 and below become 1, above 255 become 255
    Vector,     ///< The whole vector, or one component that a sub-path names
    Gradient,   ///< Through the gradient, by the sub-path
};

struct SBlendParameter
{
    int32_t m_iId;
    BlendForm m_eForm;
    double m_fDefault = 0.0;
    Vector m_cDefaultVector;
    int32_t m_iSinceLevel = 0; ///< Lists of a lower level do not hold it: it keeps its default.
};

struct SIndexedParameter
{
    int32_t m_iId;
    IndexRule m_eRule;
    double m_fMin = 0.0;
    double m_fMax = 0.0;
};

/// What makes one kind of layer: its code in files, its default name, its own parameters in the
/// order of the file, and those that the editor addresses by index.
struct SBlendKind
{
    int32_t m_iKind;
    const char16_t* m_pszName;
    std::span<const SBlendParameter> m_aParameters;
    std::span<const SIndexedParameter> m_aIndexed;
};

/// The layers of a layer shader, or of one folder in it. The list owns its layers.
class CBlendLayers
{
public:
    static constexpr int32_t c_iLevel = 3;

    explicit CBlendLayers(BlendFolder* owner = nullptr) : m_pOwner(owner) {}
    ~CBlendLayers();

    CBlendLayers(const CBlendLayers&) = delete;
    CBlendLayers& operator=(const CBlendLayers&) = delete;

    /// Null for a kind outside 1 to 10, after a report.
    static std::unique_ptr<BlendLayer> AllocLayer(int32_t kind);

    /// A new layer at the end, or with `append` false at the front; null for an unknown kind.
    BlendLayer* AddLayer(int32_t kind, int32_t creationValue, bool append);

    /// The folder whose children these are; null for the top of the stack.
    BlendFolder* GetOwner() const { return m_pOwner; }

    size_t GetCount() const { return m_vLayers.size(); }
    BlendLayer* GetLayer(size_t index) const;
    void Clear() { m_vLayers.clear(); }

    /// Replaces the layers of `destination` by copies.
    bool CopyLayersTo(CBlendLayers& destination, TransArray* translation) const;

    bool Differs(const CBlendLayers& other) const;

    /// A count, the level of the records, then the records.
    bool Write(HyperFile& file) const;

    /// Replaces the layers by those of the file. After a failure the list holds those before it.
    bool Read(HyperFile& file);

private:
    bool WriteLayer(HyperFile& file, const BlendLayer& layer) const;
    std::unique_ptr<BlendLayer> ReadLayer(HyperFile& file, int32_t level);
    BlendLayer& Insert(std::unique_ptr<BlendLayer> layer, bool append);

    std::vector<std::unique_ptr<BlendLayer>> m_vLayers;
    BlendFolder* m_pOwner;
};

/// One layer of a layer shader: a shader, a folder of layers, or an effect on those below it. The
/// library only stores layers; it never evaluates them.
class BlendLayer
{
public:
    /// Set in the caller's flags word when an index addresses a parameter.
    static constexpr uint32_t c_uIndexHandled = 0x2;

    virtual ~BlendLayer() = default;

    BlendLayer(const BlendLayer&) = delete;
    BlendLayer& operator=(const BlendLayer&) = delete;

    int32_t GetKind() const { return m_sKind.m_iKind; }
    CBlendLayers* GetOwner() const { return m_pOwner; }
    int32_t GetCreationValue() const { return m_iCreationValue; }

    virtual const WideString& GetName();
    void SetName(WideString name) { m_strName = std::move(name); }

    /// Fails for a destination of another kind.
    virtual bool CopyTo(BlendLayer& destination, TransArray* translation) const;

    /// The values of the kind, after the common fields of the record. `listLevel` tells which of
    /// them a list of that level holds.
    virtual bool Read(HyperFile& file, int32_t listLevel);
    virtual bool Write(HyperFile& file) const;

    /// Whether any stored value differs; a NaN differs from everything.
    virtual bool Differs(const BlendLayer& other) const;

    /// Whether the other is the same layer, in kind and name.
    virtual bool IsSameLayer(const BlendLayer* other, bool passOn) const;

    /// Both answer whether the layer has the parameter; otherwise the value is left alone.
    virtual bool GetParameter(int32_t id, GeVariant& value) const;
    virtual bool SetParameter(int32_t id, const GeVariant& value);

    /// The editable parameters, by place. A handled index sets `c_uIndexHandled` in `flags`; the
    /// setter keeps the value in the parameter's range.
    bool GetParameterByIndex(int index, const ParamPath& subPath, GeVariant& value,
                             uint32_t& flags) const;
    bool SetParameterByIndex(int index, const ParamPath& subPath, const GeVariant& value,
                             uint32_t& flags);

protected:
    explicit BlendLayer(const SBlendKind& kind);

    /// Null for a parameter that the kind does not have.
    const GeVariant* FindValue(int32_t id) const;

    WideString m_strName;

private:
    friend CBlendLayers;

    GeVariant* FindValue(int32_t id);
    bool IsFlagSet(int32_t id) const;
    bool SetIndexed(const SIndexedParameter& parameter, const ParamPath& subPath,
                    const GeVariant& value);
    bool CopyCommonTo(BlendLayer& destination) const;

    const SBlendKind& m_sKind;
    CBlendLayers* m_pOwner = nullptr;
    bool m_bFlag1000 = true;
    bool m_bFlag1001 = false;
    int32_t m_iWord1002 = 0;
    int32_t m_iCreationValue = 0;
    std::vector<GeVariant> m_vValues; ///< In the order of the kind's parameters
};

/// Layers grouped under one blend mode and opacity.
class BlendFolder final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 1;

    BlendFolder();

    CBlendLayers& GetChildren() { return m_cChildren; }
    const CBlendLayers& GetChildren() const { return m_cChildren; }

    bool CopyTo(BlendLayer& destination, TransArray* translation) const override;
    bool Read(HyperFile& file, int32_t listLevel) override;
    bool Write(HyperFile& file) const override;
    bool Differs(const BlendLayer& other) const override;
    bool IsSameLayer(const BlendLayer* other, bool passOn) const override;

    /// Also answers 2003, the first child, as a pointer that cannot be set.
    bool GetParameter(int32_t id, GeVariant& value) const override;

private:
    CBlendLayers m_cChildren{this};
};

/// A layer that shows a shader node, which it links.
class BlendShader final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 2;

    BlendShader();

    GeAliasLink& GetLink() { return m_cLink; }
    const GeAliasLink& GetLink() const { return m_cLink; }

    /// Takes the name of the linked node first, or "BlendShader" without one; until then the
    /// name is empty.
    const WideString& GetName() override;

    bool CopyTo(BlendLayer& destination, TransArray* translation) const override;
    bool Read(HyperFile& file, int32_t listLevel) override;
    bool Write(HyperFile& file) const override;
    bool Differs(const BlendLayer& other) const override;

    /// Also answers 2002, the link, as a pointer that cannot be set.
    bool GetParameter(int32_t id, GeVariant& value) const override;

private:
    GeAliasLink m_cLink;
};

/// Brightness, contrast and gamma.
class BlendEffectBC final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 3;
    BlendEffectBC();
};

/// Hue, lightness and saturation.
class BlendEffectHSL final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 4;
    BlendEffectHSL();
};

class BlendEffectPosterize final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 5;
    BlendEffectPosterize();
};

/// Maps brightness through a gradient.
class BlendEffectColorize final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 6;
    BlendEffectColorize();

    /// Also asks for the same flag 2002.
    bool IsSameLayer(const BlendLayer* other, bool passOn) const override;
};

class BlendEffectClamp final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 7;
    BlendEffectClamp();
};

/// Stores what `BlendEffectClamp` stores.
class BlendEffectClip final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 8;
    BlendEffectClip();
};

class BlendEffectDistorter final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 9;
    BlendEffectDistorter();
};

/// Moves, turns and scales what lies below.
class BlendEffectTransform final : public BlendLayer
{
public:
    static constexpr int32_t c_iKind = 10;
    BlendEffectTransform();
};

/// The value of a layer shader's parameter 1001: its stack of layers, and a counter that only
/// travels with it.
struct iBlendDataType
{
    static constexpr int32_t c_iType = 1011131;
    static constexpr int32_t c_iLevel = 2;

    /// On the heap, so that the layers' owner stays where it is when the record moves.
    std::unique_ptr<CBlendLayers> m_pLayers = std::make_unique<CBlendLayers>();
    int32_t m_iCounter = 2;

    bool CopyTo(iBlendDataType& destination, TransArray* translation) const;
    bool operator==(const iBlendDataType& other) const;
    bool Write(HyperFile& file) const;

    /// The level of the chunk does not count: the list names its own.
    bool Read(HyperFile& file, int32_t level);
};
} // namespace c4d
