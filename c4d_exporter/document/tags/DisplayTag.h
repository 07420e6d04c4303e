#pragma once

#include "c4d_exporter/document/tags/BaseTag.h"

namespace c4d
{
/// How an object is shown. Part of its settings are members, the others parameters.
class DisplayTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5613;

    DisplayTag();

    bool GetParameter(const ParamPath& path, GeVariant& value) const override;
    bool SetParameter(const ParamPath& path, const GeVariant& value) override;

    /// The settings chunk of older files; newer ones keep everything in parameters.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;

protected:
    bool CopyTagData(BaseTag& destination, uint32_t flags, TransArray* translation) const override;

public:
    /// The members, named by their parameter IDs.
    struct Settings
    {
        int32_t m_i1001 = 1;
        int32_t m_i1002 = 1;
        int32_t m_i1007 = 0;
        int32_t m_i1008 = 0;
        int32_t m_i1009 = 0;
        int32_t m_i1010 = 0;
        int32_t m_i1012 = 0;
        int32_t m_i1014 = 0;
        int32_t m_i1015 = 1;
        double m_f1004 = 1.0;
        double m_f1006 = 1.0;

        bool operator==(const Settings&) const = default;
    };

private:
    Settings m_sSettings;
};

/// How an object takes part in rendering; its settings are parameters alone.
class CompositingTag : public BaseTag
{
public:
    static constexpr int32_t c_iType = 5637;

    CompositingTag();

    /// The settings chunk of older files.
    bool Read(HyperFile& file, int32_t id, int32_t level) override;
};
} // namespace c4d
