/*
 * Compiles a mesh's first level of detail into an OpenGL display list, from memory or from a file,
 * and needs a current GL context.
 */
#include "scene/ModelList.h"

#include "core/KivPrint.h"
#include "gl/GlGuards.h"
#include "scene/MeshFile.h"

namespace
{

void DrawTriangles(const SMeshGeometry& geometry)
{
    const KivGlPrimitiveGuard triangles(GL_TRIANGLES);
    for (const int index : geometry.Indices)
    {
        const SMeshVertex& vertex = geometry.Vertices[index];
        // Normal and texture coordinate come first, because the vertex call takes whatever values
        // are current.
        GlNormal(vertex.Normal);
        glTexCoord2fv(vertex.TexCoord.Data());
        GlVertex(vertex.Position);
    }
}

} // namespace

uint32_t BuildModelDisplayList(const SMesh& mesh)
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    DrawTriangles(mesh.Lods[0]);
    glEndList();
    return list;
}

uint32_t LoadModel(const std::string& path)
{
    SMesh mesh;
    if (!ReadQtmFile(path, mesh))
    {
        KivPrintf("<error>Failed to load model '%s'.\n", path.c_str());
    }
    return BuildModelDisplayList(mesh);
}
