// The tree window's commands that add collision objects and rescale the scene.

#include "tree_window/CollisionPrimitivesDialog.h"
#include "tree_window/TreeWindow.h"

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "model/CollisionPrimitives.h"
#include "nodes/ObjectManager.h"

#include <algorithm>

namespace
{

constexpr float c_fNewCollisionRadius = 5.0f;
constexpr float c_fNewCapsuleLength = 5.0f;

CCollisionObject* AddCollisionShape(CTreeWindow& window, const SCollisionShape& shape,
                                    const std::string& baseName)
{
    CTreeModel& model = window.GetModel();
    CCollisionObject* const object = CreateCollisionObject(&model);
    object->SetShape(shape);
    object->SetName(model.MakeUniqueCollisionName(baseName));
    window.AddObject(object);

    KivSysApp& app = KivSysApp::Get();
    app.AddUndoStep(object, "new collision object", true);
    model.SetAllSelected(false, true);
    object->SetSelected(true);
    app.SelectionChanged();
    app.RequestRedraw();
    return object;
}

} // namespace

CCollisionObject* CTreeWindow::SlotAddCollisionSphere()
{
    return AddCollisionShape(*this, {.m_fRadius = c_fNewCollisionRadius}, "Sphere");
}

CCollisionObject* CTreeWindow::SlotAddCollisionCapsule()
{
    return AddCollisionShape(*this,
                             {.m_fRadius = c_fNewCollisionRadius,
                              .m_bCapsule = true,
                              .m_vecEnd = {0.0f, 0.0f, c_fNewCapsuleLength}},
                             "Capsule");
}

void CTreeWindow::GenerateCollisionPrimitives(QWidget* parent)
{
    CCollisionPrimitivesDialog dialog(parent);
    SCollisionSettings& settings = GetModel().GetCollisionSettings();
    dialog.Load(settings);
    if (dialog.exec() != QDialog::Accepted)
    {
        return;
    }
    settings = dialog.Store();
    ::GenerateCollisionPrimitives(GetModel());
    KivSysApp::Get().RequestRedraw();
}

KivVec3 CTreeWindow::NewForceLocation() const
{
    // The near end of the ray lies in the camera, where the force would hide the whole view.
    const auto [nearPoint, farPoint] = m_cDisplay.ComputeAutomaticForceLocation();
    const KivBox& scene = m_cDisplay.GetSceneExtents();
    const KivVec3 middle = scene.IsValid() ? scene.GetCenter() : KivVec3{};
    const KivVec3 ray = farPoint - nearPoint;
    const float length = ray.LengthSquared();
    if (length == 0.0f)
    {
        return middle;
    }
    const float along = std::clamp(Dot(middle - nearPoint, ray) / length, 0.0f, 1.0f);
    return nearPoint + ray * along;
}

void CTreeWindow::ScaleScene(float factor)
{
    // The cameras follow, so that the tree stays where it was on the screen. Undo leaves them, as
    // it leaves every view.
    GetModel().ScaleScene(factor, "scene scale");
    m_cDisplay.ScaleScene(factor);
    KivSysApp::Get().RefreshPropertyBar(false, false);
    RequestRedraw();
}
