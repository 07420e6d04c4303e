/*
 * Converts between mesh vertices and flat corners of 13 numbers, and turns the corners a welder
 * has gathered into a sorted vertex list with indices into it.
 */
#include "scene/VertexWelder.h"

#include <numeric>

MeshCorner ToCorner(const SMeshVertex& vertex)
{
    // Tangent and binormal are not carried over, so they play no part in comparing corners, and
    // ToVertex leaves them at their defaults.
    const auto& [position, normal, tangent, binormal, texCoord, auxA, auxB] = vertex;
    return {position.x, position.y, position.z, normal.x, normal.y, normal.z, texCoord.x,
            texCoord.y, auxA.x,     auxA.y,     auxB.x,   auxB.y,   auxB.z};
}

SMeshVertex ToVertex(const MeshCorner& corner)
{
    SMeshVertex vertex;
    vertex.Position = {corner[0], corner[1], corner[2]};
    vertex.Normal = {corner[3], corner[4], corner[5]};
    vertex.TexCoord = {corner[6], corner[7]};
    vertex.AuxA = {corner[8], corner[9]};
    vertex.AuxB = {corner[10], corner[11], corner[12]};
    return vertex;
}

std::vector<int> CVertexWelder::Finish(std::vector<SMeshVertex>& vertices) const
{
    const std::vector<MeshCorner>& distinct = m_cDistinct.GetKeys();
    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts numbers rather than corners, because m_vCorners refers to corners by their original
    // number.
    std::ranges::stable_sort(order,
                             [&distinct](int a, int b) { return distinct[a] < distinct[b]; });

    // Corners that differ only in the sign of a zero are neighbours now.
    std::vector<int> vertexOf(distinct.size());
    const MeshCorner* previous = nullptr;
    for (const int number : order)
    {
        if (previous == nullptr || *previous != distinct[number])
        {
            previous = &distinct[number];
            vertices.push_back(ToVertex(*previous));
        }
        vertexOf[number] = static_cast<int>(vertices.size()) - 1;
    }

    // Renumbers from distinct corners to output vertices. If corner 1 sorts before corner 0,
    // vertexOf is 1, 0 and the corners 0, 1, 1 become 1, 0, 0.
    std::vector<int> indices = m_vCorners;
    for (int& index : indices)
    {
        index = vertexOf[index];
    }
    return indices;
}
