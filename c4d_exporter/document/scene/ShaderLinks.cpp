/*
 * Gives a node a shader of its own: the new shader goes into the node's shader list, which owns
 * it, and a parameter links to it.
 */
#include "c4d_exporter/document/scene/BaseShader.h"

namespace c4d
{
BaseList2D* BaseList2D::MakeBitmapShader(int32_t id, const FilePath& path)
{
    // A node that is already linked is returned as it is, and the path is then not used.
    if (auto* const linked = dynamic_cast<BaseList2D*>(m_cParameters.GetLink(id)))
    {
        return linked;
    }
    std::unique_ptr<BaseShader> made = BaseShader::Alloc(BaseShader::c_iBitmapType);
    if (!made)
    {
        return nullptr;
    }
    BaseShader& shader = m_cShaders.AppendChunk(std::move(made));
    shader.SetDocument(m_pDocument);
    shader.SetBitmapFilename(path);
    m_cParameters.SetLink(id, &shader);
    return &shader;
}

BaseShader* BaseList2D::MakeShader(int32_t id, int32_t type)
{
    std::unique_ptr<BaseShader> made = BaseShader::Alloc(type);
    if (!made)
    {
        return nullptr;
    }
    BaseShader& shader = m_cShaders.AppendChunk(std::move(made));
    shader.SetDocument(m_pDocument);
    // Unlike MakeBitmapShader, this replaces whatever the parameter linked to before.
    SetParameterById(id, GeAliasLink(&shader));
    return &shader;
}
} // namespace c4d
