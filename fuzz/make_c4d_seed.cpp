// Writes a small scene file for the seeds of the scene reader: a null holding a one-quad mesh with
// texture coordinates, a selection, a texture tag and a joint, and a material with a bitmap.

#include "c4d_exporter/document/file/HyperFile.h"
#include "c4d_exporter/document/objects/BaseObject.h"
#include "c4d_exporter/document/scene/BaseDocument.h"
#include "c4d_exporter/document/scene/Materials.h"
#include "c4d_exporter/document/tags/GeometryTags.h"
#include "c4d_exporter/document/tags/SelectionTag.h"
#include "c4d_exporter/document/tags/TextureTag.h"

#include <cstdio>

using namespace c4d;

namespace
{

constexpr int32_t c_iNullType = 5140;

// Builds from the top down, because an insertion needs the object that the new one goes under, and
// a tag needs its mesh.
void BuildScene(BaseDocument& document)
{
    std::unique_ptr<BaseObject> null = BaseObject::Alloc(c_iNullType);
    null->SetName(WideString::FromText("tree"));
    BaseObject& root = document.InsertObject(std::move(null), nullptr, nullptr);

    std::unique_ptr<PolygonObject> quad = PolygonObject::Alloc(4, 1);
    quad->SetName(WideString::FromText("bark"));
    // The insertion takes the pointer over, so from here on the mesh is reached through the
    // returned reference.
    auto& mesh =
        static_cast<PolygonObject&>(document.InsertObject(std::move(quad), &root, nullptr));
    // Point 0 is not set here and keeps the value that it got from Alloc.
    mesh.GetPointW()[1] = {1.0, 0.0, 0.0};
    mesh.GetPointW()[2] = {1.0, 1.0, 0.0};
    mesh.GetPointW()[3] = {0.0, 1.0, 0.0};
    // The indices go round the quad, and the texture coordinates below follow the same order:
    // point 2 at (1, 1) gets the coordinates (1, 1).
    mesh.GetPolygonW()[0] = {0, 1, 2, 3};
    document.InsertObject(BaseObject::Alloc(BaseObject::c_iJointType), &mesh, nullptr);

    auto& material =
        document.InsertMaterial(BaseMaterial::Alloc(BaseMaterial::c_iStandardType), nullptr);
    material.SetName(WideString::FromText("Bark"));
    material.MakeBitmapShader(8000, FilePath::FromText("bark.png"));

    auto& uvw = static_cast<UVWTag&>(*mesh.MakeTag(UVWTag::c_iType));
    uvw.Resize(1);
    uvw.SetPolygonUVs(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    // Index 0 is the only polygon of the mesh.
    static_cast<SelectionTag&>(*mesh.MakeTag(SelectionTag::c_iPolygonType))
        .GetBaseSelect()
        .Select(0);
    // The tag is given the material's address, so the material has to be in the document by now.
    static_cast<TextureTag&>(*mesh.MakeTag(TextureTag::c_iType)).SetMaterial(&material);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 1;
    }
    // The output is opened before the scene is built, so a path that cannot be opened ends the
    // program early.
    HyperFile file;
    if (!file.Open(c_iDocumentIdent, FilePath::FromText(argv[1]), OpenMode::Write))
    {
        return 1;
    }
    BaseDocument document;
    BuildScene(document);
    document.Write(file);
    return file.Close() ? 0 : 1;
}
