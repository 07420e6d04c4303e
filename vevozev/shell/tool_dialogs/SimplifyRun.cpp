// CSimplifyDialog: the run that renders the shots and puts fronds in the generator's place, and
// the report of what it did.

#include "shell/tool_dialogs/SimplifyDialog.h"

#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "core/KivNumberText.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"
#include "nodes/Link.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/PropertySnapshot.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"
#include "tree_window/TreeWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMessageBox>

#include "widgets/DoubleSpinBox.h"

#include <algorithm>

namespace
{

/// "Simplify 1", "Simplify 2" ... for the whole program run.
int g_iColorSetCounter = 1;

// Two digits is the width the folder suffix is padded to, so 99 is the last number that keeps it.
constexpr int c_iMaxFolderSuffix = 99;
constexpr int c_iLargestResolutionPower = 13;

constexpr const char* c_szUndo = "Simplify";

// The callers pass the result of FindProperty straight in. A null pointer, or a property that is
// not a curve, fails the cast and nothing is changed.
void SetCurveValue(KivProperty* property, float value)
{
    if (auto* curve = dynamic_cast<CSplineProperty*>(property); curve != nullptr)
    {
        // Setting a curve's value clamps it and notifies the generator.
        if (curve->GetValue() != value)
        {
            curve->SetValue(value);
        }
    }
}

/// Of the passes that the library counts as the tree's own.
int CountTriangles(const SRenderStatistics& statistics)
{
    // Passes that are not in this list add nothing. The report uses this same sum for the counts
    // before and after the run, so its difference compares like with like.
    int total = 0;
    for (ERenderPass pass :
         {ERenderPass::Branches, ERenderPass::Caps, ERenderPass::Fronds, ERenderPass::LeafCards1,
          ERenderPass::LeafMeshes1, ERenderPass::LeafCards2, ERenderPass::LeafMeshes2,
          ERenderPass::Zones, ERenderPass::Proxies})
    {
        total += statistics[pass].m_nFaces;
    }
    return total;
}

void Warn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

} // namespace

// An existing file blocks a name just as an existing folder does. The caller has to test for the
// empty result, which stands for both kinds of failure.
std::string CSimplifyDialog::MakeUniqueFolder(const std::string& path)
{
    QString candidate = QString::fromStdString(path);
    if (QFileInfo::exists(candidate))
    {
        // Empty now means that no free name has been found. If the loop runs out, it stays empty
        // and the check below returns the failure.
        candidate.clear();
        for (int suffix = 1; suffix <= c_iMaxFolderSuffix; ++suffix)
        {
            // The number is padded with zeros, so suffix 7 gives "path_07". Only the short "_%1"
            // piece goes through arg, so a percent sign in the path itself is not taken for a
            // placeholder.
            const QString numbered =
                QString::fromStdString(path) + QString("_%1").arg(suffix, 2, 10, QChar('0'));
            if (!QFileInfo::exists(numbered))
            {
                candidate = numbered;
                break;
            }
        }
    }
    // The empty test comes first, so mkpath is only tried on a real name. It makes missing parent
    // folders too.
    if (candidate.isEmpty() || !QDir().mkpath(candidate))
    {
        return {};
    }
    return candidate.toStdString();
}

void CSimplifyDialog::FillMeshFromShot(SMeshAsset& mesh, const SShot& shot)
{
    mesh.Weight = 1.0f;
    mesh.CollisionScale = 1.0f;
    mesh.Embedded = true;
    mesh.FixWinding = false;
    mesh.FlipNormals = false;

    SMeshGeometry& level = mesh.Lods[0];
    // Vertices and indices are copied, so the scaling below changes the asset alone and the shot
    // keeps its cutout at full size.
    level.Vertices = shot.m_sCutoutMesh.Lods[0].Vertices;
    level.Indices = shot.m_sCutoutMesh.Lods[0].Indices;
    // Only vertices and indices come from the shot. Quads or radii left in the asset would belong
    // to other geometry.
    level.Quads.clear();
    level.Radii.clear();
    level.OrigScale = 1.0f;
    // A new asset's boxes are zero, not empty; these are grown from nothing.
    level.OrigExtents = KivBox();
    for (const SMeshVertex& vertex : level.Vertices)
    {
        level.OrigExtents.Extend(vertex.Position);
    }
    // Without vertices there is no longest side to divide by. The scale stays at 1 and both boxes
    // stay as a fresh KivBox.
    if (level.Vertices.empty())
    {
        level.Extents = KivBox();
        return;
    }
    level.Extents = level.OrigExtents;
    // A cutout of 4 by 2 by 0 gets a scale of 4 and ends up 1 by 0.5 by 0. Multiplying by
    // OrigScale gives the old size back. The lower limit keeps the division valid when all
    // vertices lie on one point.
    level.OrigScale = std::max(level.OrigExtents.GetLongestSide(), 1e-6f);
    for (SMeshVertex& vertex : level.Vertices)
    {
        // Positions are divided but not moved, so the cutout keeps its place relative to the
        // origin: with a scale of 4, a side from 6 to 10 becomes 1.5 to 2.5.
        vertex.Position = vertex.Position / level.OrigScale;
    }
}

// Renders first and replaces afterwards, so the tree's generators are not exchanged before every
// shot has been taken. With an empty list or a failed render the dialog stays open; otherwise it
// ends as accepted.
void CSimplifyDialog::SlotOK()
{
    if (m_pwList->count() == 0)
    {
        Warn(this, tr("Warning"), tr("Please save at least one image before proceeding."));
        return;
    }
    // Both flags stay up while the shots are rendered. The failure branch below lowers them
    // itself, and the other ways out reach FinishRun, which lowers them too.
    m_bUpdatingControls = true;
    m_pwShotMaker->m_bCapture = true;

    std::vector<int> materials;
    std::vector<int> meshes;
    bool anyMesh = false;
    // The artist has already been told of the failure inside RenderShots, so there is no second
    // warning here.
    if (!RenderShots(materials, meshes, anyMesh))
    {
        m_pwShotMaker->m_bCapture = false;
        m_bUpdatingControls = false;
        return;
    }
    // The shots are taken: the whole tree is shown and computed again. The generators that the
    // tool hid take back their own states before the replacement records them for undo, so that
    // undoing it brings back the tree as it was, not as the tool showed it.
    m_pTreeModel->EndFocusCompute();
    RestoreGeneratorVisibility();

    // With no material there is nothing to put on fronds, so the old generator stays in place. The
    // dialog still closes.
    if (materials.empty())
    {
        SaveSettings();
        Warn(this, tr("Warning"), tr("Unable to create any of the saved materials."));
        m_bUpdatingControls = false;
        m_pwShotMaker->m_bCapture = false;
        FinishRun();
        return;
    }
    ReplaceGenerator(materials, meshes, anyMesh);
    FinishRun();
}

// Fills two lists that run in step: entry i of both belongs to the same shot, and -1 in meshes
// means no cutout. If the second of three shots yields no material and the third wants no mesh,
// each list has two entries and meshes ends in -1. Returns false only when a folder cannot be
// made.
bool CSimplifyDialog::RenderShots(std::vector<int>& materials, std::vector<int>& meshes,
                                  bool& anyMesh)
{
    const float normalIntensity = static_cast<float>(m_pwNormalIntensity->value());
    CAssets& assets = m_pTreeModel->GetAssets();
    // The colour set, materials and meshes that the shots make go with the rest of the run.
    KivSysApp::Get().AddUndoStep(&assets, c_szUndo);
    // Made when the first shot has its pictures and then shared by the rest, so the name counter
    // moves at most once in a run.
    int colorSet = -1;
    for (int row = 0; row < m_pwList->count(); ++row)
    {
        QListWidgetItem* const item = m_pwList->item(row);
        bool isInt = false;
        // The item's user data, not its row, tells which shot it stands for. Rows without a valid
        // index are passed over.
        const int index = item->data(Qt::UserRole).toInt(&isInt);
        if (!isInt || index < 0 || index >= static_cast<int>(m_vShots.size()))
        {
            continue;
        }
        SShot& shot = m_vShots[static_cast<size_t>(index)];
        const std::string name = item->text().toStdString();

        // Node, camera and draw flags still hold the previous shot's values, so all three are set
        // again before the passes are rendered.
        SelectSourceNode(shot.m_iSourceNode, true);
        m_pwShotMaker->ApplyShotCamera(shot.GetCamera());
        m_pTreeModel->SetDrawFlags(DrawFlagsFromBoxes(m_pTreeModel->GetDrawFlags()));

        const std::string folder = MakeUniqueFolder(m_strOutputFolder + "/" + name);
        if (folder.empty())
        {
            Warn(this, tr("Warning"),
                 tr("Could not create directory '%1'.")
                     .arg(QString::fromStdString(m_strOutputFolder + "/" + name)));
            return false;
        }
        // Only the folder takes the suffix, not the files: if "Branch" is taken, the colour
        // picture becomes "Branch_01/Branch.tga".
        std::string base = folder;
        base.append("/").append(name);
        // The first entry of the box gives 1 << 13, which is 8192 pixels, and each later entry
        // halves it: index 3 gives 1024.
        m_pwShotMaker->m_iResolution =
            1 << (c_iLargestResolutionPower - m_pwResolution->currentIndex());
        m_pwShotMaker->RenderShot(base + ".tga", EShotPass::Color);
        // The intensity applies to the normal pass alone and goes back to 1 right after it, so it
        // does not carry over to other passes.
        m_pwShotMaker->m_fNormalIntensity = normalIntensity;
        m_pwShotMaker->RenderShot(base + "_Normal.tga", EShotPass::Normal);
        m_pwShotMaker->m_fNormalIntensity = 1.0f;
        m_pwShotMaker->RenderShot(base + "_Spec.tga", EShotPass::Specular);
        m_pwShotMaker->RenderShot(base + "_Spec.tga", EShotPass::Mask);

        if (colorSet < 0)
        {
            colorSet = assets.AddPlainColorSet("Simplify " + std::to_string(g_iColorSetCounter++));
        }
        const int material =
            assets.AddMaterialFromTexture(base + ".tga", colorSet, m_pwExtraMaps->isChecked());
        // Skipping before either list is touched keeps them in step. The pictures stay on disk.
        if (material == -1)
        {
            continue;
        }
        materials.push_back(material);
        if (!shot.m_bGenerateMeshes)
        {
            // This placeholder keeps later meshes at the same index as their materials.
            meshes.push_back(-1);
            continue;
        }
        const std::string meshName =
            QFileInfo(QString::fromStdString(base)).fileName().toStdString();
        const size_t dot = meshName.rfind('.');
        const int meshIndex =
            assets.AddMesh(dot == std::string::npos ? meshName : meshName.substr(0, dot));
        SMeshAsset& mesh = assets.GetMeshes()[static_cast<size_t>(meshIndex)];
        FillMeshFromShot(mesh, shot);
        assets.LoadMesh(mesh);
        assets.RebuildIdMaps();
        // AddMesh returned a position in the mesh list, but the frond's geometry property is given
        // the asset's ID, so the ID is what gets stored.
        meshes.push_back(mesh.ID);
        anyMesh = true;
    }
    return true;
}

// Works in a fixed order: record the old state for undo, cut the links to the old generator, load
// the template under its parent, then configure what was loaded. The lists must be in step, as
// RenderShots leaves them.
void CSimplifyDialog::ReplaceGenerator(const std::vector<int>& materials,
                                       const std::vector<int>& meshes, bool anyMesh)
{
    KivSysApp& app = KivSysApp::Get();
    CTreeModel& model = *m_pTreeModel;

    CGenerator* parent = nullptr;
    CTreeModel::Links links;
    for (CLink* link : model.GetLinks())
    {
        if (link->GetTarget() == m_pGenerator)
        {
            // If several links lead to the generator, all are collected for deletion, but the last
            // one found decides the parent that receives the fronds.
            parent = link->GetSource();
            app.AddUndoStep(link, c_szUndo);
            links.push_back(link);
        }
    }
    if (parent != nullptr)
    {
        app.AddUndoStep(parent, c_szUndo);
    }
    CTreeModel::Generators replaced{m_pGenerator};
    model.GetAllDescendants(m_pGenerator, replaced);
    for (CGenerator* generator : replaced)
    {
        // Recorded before DeleteObjects runs, while the generators and their nodes, with any edits
        // on them, are still as the artist left them.
        app.AddUndoStep(generator, c_szUndo);
        for (CNode* node : generator->GetNodes())
        {
            app.AddUndoStep(node, c_szUndo);
        }
    }

    // Declining to lose the node edits keeps the links, and so the old generators in the tree;
    // the fronds are added beside them all the same.
    const KivDisplayObject::Objects objects(links.begin(), links.end());
    if (!links.empty() && !model.DeleteObjects(objects, true))
    {
        m_bUpdatingControls = false;
        m_pwShotMaker->m_bCapture = false;
        done(QDialog::Accepted);
    }
    // Without a parent there is no place to hang the fronds.
    if (parent == nullptr)
    {
        return;
    }

    // LoadTemplate's result is not used here, so the new generator is found by comparing the
    // parent's children before and after the load.
    CTreeModel::Generators childrenBefore;
    model.GetLinkTargets(parent, childrenBefore);
    // The parent has to be the sole selection when the template is loaded, because the new
    // generator is looked for among its children.
    app.SelectAll(false);
    parent->SetSelected(true);
    const char* file = !anyMesh                      ? "SimplifiedFronds.qtt"
                       : m_pwFoldMeshes->isChecked() ? "SimplifiedFrondMeshesFolded.qtt"
                                                     : "SimplifiedFrondMeshes.qtt";
    if (m_pTreeWindow != nullptr)
    {
        m_pTreeWindow->LoadTemplate(app.GetApplicationFolder() + "/../app_data/" + file);
    }
    CTreeModel::Generators childrenAfter;
    model.GetLinkTargets(parent, childrenAfter);
    // Two children before and two after means that nothing was added. Without a tree window no
    // template is loaded, so that case ends here as well.
    if (childrenAfter.size() <= childrenBefore.size())
    {
        SaveSettings();
        QMessageBox::warning(this, tr("Error"),
                             tr("Unable to locate or create new 'Simplified' generator."),
                             QMessageBox::Ok);
        return;
    }

    // Relies on GetLinkTargets listing the newest child last; otherwise an older sibling would be
    // renamed and given the fronds' materials.
    CGenerator* const simplified = childrenAfter.back();
    if (anyMesh && m_pwExtraMaps->isChecked())
    {
        SetCurveValue(simplified->FindProperty("Frond:Mesh:Normal bias"), 0.5f);
    }
    // The old generator is still read here and below for its properties and name, so it has to
    // outlive the deletion of its links.
    ConfigureSimplifiedGenerator(m_pGenerator, simplified, materials, meshes);
    // Comes last because the cross is a duplicate: made any earlier, it would lack the name,
    // placement and materials set above.
    if (m_pwCrossPieces->isChecked())
    {
        AddCrossGenerator(parent, simplified, m_pGenerator->GetName());
    }
}

// Carries over the old generator's generation and spine settings, so that the fronds grow where
// and as long as it did, then gives the fronds one material row per picture.
void CSimplifyDialog::ConfigureSimplifiedGenerator(CGenerator* oldGenerator,
                                                   CGenerator* newGenerator,
                                                   const std::vector<int>& materials,
                                                   const std::vector<int>& meshes)
{
    newGenerator->SetName(oldGenerator->GetName() + " (Simplified)");

    std::vector<SPropertySnapshot> snapshots;
    for (KivProperty* property : oldGenerator->GetProperties())
    {
        // The text may stand anywhere in the property's name, not just at its start.
        if (property->GetName().find("Generation:") != std::string::npos)
        {
            CapturePropertySnapshot(property, snapshots);
        }
    }
    for (const char* name :
         {"Spine:Start angle", "Spine:Length", "Spine:Length %", "Spine:Length style"})
    {
        CapturePropertySnapshot(oldGenerator->FindProperty(name), snapshots);
    }
    const std::vector<KivProperty*> targets = newGenerator->GetProperties();
    for (const SPropertySnapshot& snapshot : snapshots)
    {
        RestorePropertySnapshot(snapshot, targets);
    }

    auto* frondSlots =
        dynamic_cast<KivMultiProperty*>(newGenerator->FindProperty("Materials:Frond"));
    if (frondSlots == nullptr)
    {
        return;
    }
    // The template's own rows are dropped first, so that the rows added below count from 0 and row
    // i matches materials[i]. The first is found as "Materials:Frond:0:Material".
    frondSlots->SetInstanceCount(0);
    for (size_t i = 0; i < materials.size(); ++i)
    {
        frondSlots->AddInstance();
        const std::string row = "Materials:Frond:" + std::to_string(i);
        if (KivProperty* material = newGenerator->FindProperty(row + ":Material"))
        {
            material->SetInt(materials[i]);
        }
        // A shot without a cutout leaves the row's geometry as AddInstance made it.
        if (i < meshes.size() && meshes[i] != -1)
        {
            if (KivProperty* geometry = newGenerator->FindProperty(row + ":Geometry"))
            {
                geometry->SetInt(meshes[i]);
            }
        }
    }
    newGenerator->UpdateIfPending();
}

void CSimplifyDialog::AddCrossGenerator(CGenerator* parent, CGenerator* newGenerator,
                                        const std::string& oldName)
{
    if (m_pTreeWindow == nullptr)
    {
        return;
    }
    // Has to be a copy taken before the duplication. Duplicate's result is not used, so the new
    // generator is recognised as the first one that is absent from this list.
    const CTreeModel::Generators before = m_pTreeModel->GetGenerators();
    KivSysApp::Get().SelectAll(false);
    newGenerator->SetSelected(true);
    m_pTreeWindow->Duplicate();
    CGenerator* cross = nullptr;
    for (CGenerator* generator : m_pTreeModel->GetGenerators())
    {
        if (std::find(before.begin(), before.end(), generator) == before.end())
        {
            cross = generator;
            break;
        }
    }
    if (cross == nullptr)
    {
        return;
    }
    cross->SetName(oldName + " (Cross)");
    CTreeModel::Generators parents;
    m_pTreeModel->GetLinkSources(cross, parents);
    // A link is made only if the duplicate came without a parent, so it does not get a second one.
    if (parents.empty())
    {
        if (CLink* link = CreateLink(m_pTreeModel, parent, cross))
        {
            KivSysApp::Get().AddUndoStep(link, c_szUndo, true);
        }
    }
    SetCurveValue(cross->FindProperty("Frond:Roll"), 0.5f);
    cross->UpdateIfPending();
}

// The common end of the run, reached with or without a replacement. The settings are saved before
// done() ends the dialog.
void CSimplifyDialog::FinishRun()
{
    if (CNode* root = m_pTreeModel->GetRootNode())
    {
        root->MarkChildrenDirty();
    }
    m_pTreeModel->RequestRegeneration();
    m_pwShotMaker->m_bCapture = false;
    m_bUpdatingControls = false;
    SaveSettings();
    done(QDialog::Accepted);
}

// The triangle counts come from the model's current statistics, so they are right only after the
// finished tree has been drawn; WriteReport sees to that first.
QString CSimplifyDialog::BuildReport() const
{
    QString report = "<b>RESULTS:</b><br />";
    const int now = CountTriangles(m_pTreeModel->GetStatistics());
    const int before = CountTriangles(m_sStatisticsBefore);
    report += tr("%1 triangles remaining in the current model.<br />")
                  .arg(QString::fromStdString(FormatThousands(now)));
    // With 120000 triangles before and 4500 now, 115500 are reported as removed. The figure is
    // negative if the fronds have more than what they replaced.
    report += tr("%1 triangles removed.<br />")
                  .arg(QString::fromStdString(FormatThousands(before - now)));

    CTreeModel::Generators current;
    m_pTreeModel->GetAllDescendants(m_pTreeModel->GetTreeGenerator(), current);
    // Counted from the generators in the tree before and after, with the frond generator (and
    // its cross) taken as the replacement of one.
    const int replaced = static_cast<int>(m_vGeneratorsBefore.size()) -
                         static_cast<int>(current.size()) + 1 +
                         (m_pwCrossPieces->isChecked() ? 1 : 0);
    // With 10 generators before and 4 replaced by one frond generator, 7 remain: 10 - 7 + 1 = 4.
    // With a cross 8 remain, and the further 1 again gives 4.
    report += tr("%1 generators replaced.<br />").arg(replaced);

    QStringList unaffected;
    for (CGenerator* generator : current)
    {
        // Compares pointers only and does not look into the generators of the earlier list.
        if (std::find(m_vGeneratorsBefore.begin(), m_vGeneratorsBefore.end(), generator) !=
            m_vGeneratorsBefore.end())
        {
            unaffected << QString::fromStdString(generator->GetName());
        }
    }
    if (!unaffected.isEmpty())
    {
        report += "<br /><br /><b>UNAFFECTED GENERATORS:</b><br />";
        for (const QString& name : unaffected)
        {
            // The report is HTML, so a name with "<" or "&" in it has to be escaped to show as
            // typed.
            report += name.toHtmlEscaped() + "<br />";
        }
        report += tr("<p>Edit the polygonal resolution of these generators by selecting them and "
                     "editing the properties in the 'Segments' group.</p>");
    }
    return report;
}

void CSimplifyDialog::WriteReport()
{
    // The counts are those of the tree as the run left it. Until the view draws again, the
    // model's statistics are still those of the last shot's subject.
    if (m_pTreeWindow != nullptr)
    {
        if (QWidget* view = m_pTreeWindow->GetHostWidget())
        {
            // repaint() draws at once. update() would wait for the event loop, and the report just
            // below would be built from the old counts.
            view->repaint();
        }
    }
    QMessageBox box(QMessageBox::Information, windowTitle(), BuildReport(), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
