/*
 * Draws a lit sphere that shows a colour set through the model's mesh program. The first
 * successful Draw builds the geometry and keeps it in the batch; later calls only set up the view,
 * the culling and the shader around it. The rotation given to OpenGL and the eye position given to
 * the shader describe the same view and must change together.
 */
#include "asset_panes/MaterialBall.h"

#include "asset_panes/PreviewDrawing.h"
#include "assets/ColorSet.h"
#include "gl/Gl.h"
#include "math/Scalar.h"
#include "model/ShaderPrograms.h"
#include "model/TreeModel.h"
#include "nodes/Skin.h"

#include <cmath>

namespace
{

constexpr float c_fRadius = 0.85f;
constexpr float c_fEyeDistance = 5.0f;
constexpr int c_iSlices = 48;
constexpr int c_iStacks = 32;

/// Poles on z, with u running around the ball and v from the top pole to the bottom one.
CSkin MakeBall()
{
    // Each row has 49 vertices for 48 slices: the first and last share a place but carry u = 0 and
    // u = 1, so the texture does not run backwards across the seam. With 33 rows that makes 1617
    // vertices.
    std::vector<SSkinVertex> vertices;
    vertices.reserve(static_cast<size_t>(c_iSlices + 1) * (c_iStacks + 1));
    for (int stack = 0; stack <= c_iStacks; ++stack)
    {
        const float v = static_cast<float>(stack) / c_iStacks;
        const float polar = v * c_fPi;
        for (int slice = 0; slice <= c_iSlices; ++slice)
        {
            const float u = static_cast<float>(slice) / c_iSlices;
            const float around = u * c_fTwoPi;
            SSkinVertex vertex;
            vertex.ResetAll();
            vertex.m_vNormal = {std::cos(around) * std::sin(polar),
                                std::sin(around) * std::sin(polar), std::cos(polar)};
            vertex.m_vPosition = vertex.m_vLodPosition = vertex.m_vNormal * c_fRadius;
            // Points towards growing u and does not depend on the polar angle, so it keeps unit
            // length even at the poles.
            vertex.m_vTangent = {-std::sin(around), std::cos(around), 0.0f};
            vertex.m_vBinormal = Cross(vertex.m_vNormal, vertex.m_vTangent);
            vertex.m_vTexcoord = vertex.m_vDetailTexcoord = {u, v};
            vertices.push_back(vertex);
        }
    }

    CSkin ball;
    ball.SetVertices(vertices);
    ball.SetUnshaded(true);
    ball.BeginIndices(c_iSlices * c_iStacks * 6);
    const int row = c_iSlices + 1;
    for (int stack = 0; stack < c_iStacks; ++stack)
    {
        for (int slice = 0; slice < c_iSlices; ++slice)
        {
            const int top = stack * row + slice;
            const int bottom = top + row;
            // Counter-clockwise seen from outside.
            ball.AddTriangle(top, bottom, bottom + 1);
            ball.AddTriangle(top, bottom + 1, top + 1);
        }
    }
    return ball;
}

/// The eye of the view turned as `Draw` turns it, in the ball's space.
KivVec3 GetEyePosition(float yaw, float pitch)
{
    // Undoes the rotations of Draw for an eye on the z axis. No turn gives (0, 0, 5); a yaw of 90
    // with no pitch gives (-5, 0, 0).
    const float turn = ToRadians(yaw);
    const float tilt = ToRadians(pitch);
    return KivVec3(-std::cos(tilt) * std::sin(turn), std::sin(tilt),
                   std::cos(tilt) * std::cos(turn)) *
           c_fEyeDistance;
}

} // namespace

bool CMaterialBall::Draw(CTreeModel& model, SColorSet& colors, float yaw, float pitch, float aspect)
{
    if (!model.AreShadersUsable() || model.GetShaderPrograms().GetMeshPrograms().m_pMain == nullptr)
    {
        return false;
    }
    if (m_cBatch.IsEmpty())
    {
        CSkin ball = MakeBall();
        m_cBatch.Append(ball);
    }

    SetFittedProjection(1.0f, aspect);
    // OpenGL applies the later call to the vertices first, so the ball is turned by yaw and then
    // tilted. GetEyePosition relies on this order.
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(yaw, 0.0f, 1.0f, 0.0f);

    glEnable(GL_DEPTH_TEST);
    if (colors.Culling != CULL_NONE)
    {
        glEnable(GL_CULL_FACE);
        glCullFace(colors.Culling == CULL_BACK ? GL_BACK : GL_FRONT);
    }
    model.BeginMaterialShader(colors, GetEyePosition(yaw, pitch));
    m_cBatch.Draw();
    model.EndMaterialShader();
    // Both states are left off whatever they were before the call.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    return true;
}
