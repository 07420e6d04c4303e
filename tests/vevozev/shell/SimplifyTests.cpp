/*
 * Tests the dialog that swaps a generator and what grows on it for fronds carrying pictures of it,
 * run on a copy of a sample oak in a real main window. The fixture opens the tree and waits for
 * its first compute. Most tests then build the dialog on one generator, drive its slots directly
 * and read the outcome from the dialog, the model, the written files or the recorded message
 * boxes. The last tests go through the main window's own command instead, since they check what
 * selection and idle processing do around the dialog. Message boxes need their answer queued
 * before the call that raises them.
 */
#include "assets/Assets.h"
#include "core/KivNumberText.h"
#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "gl/KivImage.h"
#include "model/TreeModel.h"
#include "nodes/Node.h"
#include "nodes/ObjectManager.h"
#include "nodes/StartNode.h"
#include "shell/main_window/MainWindow.h"
#include "shell/tool_dialogs/SimplifyDialog.h"
#include "tests/support/ProjectPaths.h"
#include "tests/vevozev/shell/DialogDriver.h"
#include "tests/vevozev/shell/ShellTest.h"
#include "tree_window/TreeWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QTest>

#include <gmock/gmock.h>

#include <array>
#include <filesystem>

namespace
{

using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// Answers the question about lost node edits as the test says.
class CSimplifyingMainWindow : public MainWindow
{
public:
    std::string GetApplicationFolder() const override { return StagedPath("bin"); }
    // True means go ahead and lose the edits. With m_bKeepEdits at its default a run is never held
    // up, and the counter lets a test check how often the question came.
    bool ConfirmNodeEditLoss(int /*count*/) override
    {
        ++m_iConfirmations;
        return m_bKeepEdits == false;
    }

    // Notes each step and then hands it to the real window, so undo works as usual while a test
    // can still see which objects were recorded. The pointers are not owned.
    void AddUndoStep(KivBase* object, const std::string& label, bool created) override
    {
        m_vSteps.emplace_back(object, label);
        MainWindow::AddUndoStep(object, label, created);
    }

    bool m_bKeepEdits = false;
    int m_iConfirmations = 0;
    std::vector<std::pair<KivBase*, std::string>> m_vSteps;
};

/// Bits a pixel and sides of a Targa file, from its header.
struct STargaHeader
{
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iBits = 0;

    bool operator==(const STargaHeader&) const = default;
};

// A file that cannot be opened gives an all-zero header, so a comparison with the expected sizes
// fails with both values printed.
STargaHeader ReadTargaHeader(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
    {
        return {};
    }
    const QByteArray header = file.read(18);
    // QByteArray holds plain char, which may be signed: a byte of 200 would read as -56 and spoil
    // the sums below without the cast.
    const auto byte = [&header](int index) { return static_cast<uint8_t>(header[index]); };
    // Width and height are stored low byte first: bytes 64, 0 give 64, and bytes 44, 1 give 44 +
    // 256 = 300.
    return {byte(12) | (byte(13) << 8), byte(14) | (byte(15) << 8), byte(16)};
}

/// How far, in pixels, a point lies outside the triangle; 0 inside.
float DistanceOutside(const KivVector2& point, const std::array<KivVector2, 3>& corners)
{
    // The sign tells on which side of the line from a to b the point p lies; 0 means on the line.
    const auto cross = [](const KivVector2& a, const KivVector2& b, const KivVector2& p)
    { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const float d0 = cross(corners[0], corners[1], point);
    const float d1 = cross(corners[1], corners[2], point);
    const float d2 = cross(corners[2], corners[0], point);
    // Accepts both windings, and points on an edge. For corners (0,0), (4,0), (0,4) and point
    // (1,1) the values are 4, 8 and 4, so it is inside; for point (6,0) they are 0, -8 and 24, so
    // it is outside.
    if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))
    {
        return 0.0f;
    }
    float nearest = std::numeric_limits<float>::max();
    for (int edge = 0; edge < 3; ++edge)
    {
        const KivVector2& a = corners[static_cast<size_t>(edge)];
        const KivVector2& b = corners[static_cast<size_t>((edge + 1) % 3)];
        const KivVector2 along(b.x - a.x, b.y - a.y);
        // This is the square of the edge's length, which is what the projection below has to be
        // divided by.
        const float length = along.x * along.x + along.y * along.y;
        // Position of the closest point along the edge, held between its two ends. For point (6,0)
        // and the edge from (0,0) to (4,0) it is 24 / 16 = 1.5, clamped to 1, so the distance is
        // 2, measured from the corner (4,0). An edge of no length would divide by zero and is
        // measured from its corner instead.
        const float t =
            length > 0.0f
                ? std::clamp(((point.x - a.x) * along.x + (point.y - a.y) * along.y) / length, 0.0f,
                             1.0f)
                : 0.0f;
        nearest =
            std::min(nearest, std::hypot(a.x + t * along.x - point.x, a.y + t * along.y - point.y));
    }
    return nearest;
}

/// The sample oak, saved into a folder of the test's own, whose "Twigs" (with their leaves) are
/// simplified.
class Simplify : public CShellTest
{
protected:
    // Works on a copy because the dialog makes its output folder beside the opened tree, which
    // would otherwise be among the staged samples.
    Simplify()
    {
        std::filesystem::copy_file(StagedPath("samples/Trees/Oak.qpm"), m_cFolder.Path("Oak.qpm"));
        m_cWindow.resize(1200, 800);
        m_cWindow.show();
        EXPECT_TRUE(m_cWindow.OpenFile(QString::fromStdString(m_cFolder.Path("Oak.qpm"))));
        QTest::qWait(300);
        // A loaded machine can take longer over the first compute.
        WaitUntil([this] { return Model().HasComputedOnce() && !Model().IsComputing(); });
        // Written before a test builds its dialog, so that all tests start from the same two
        // values. The 64 x 64 pictures and the "Twigs (Cross)" generator expected below go with
        // them.
        QSettings settings;
        settings.setValue("Simplify/m_pwResolution", 7);
        settings.setValue("Simplify/m_pwCrossPieces", true);
    }

    CTreeModel& Model() { return m_cWindow.GetActiveTreeWindow()->GetModel(); }

    /// Whether the dialog's first shot holds the cutout of a view drawn since it was shown.
    static bool ShotDrawn(CSimplifyDialog& dialog)
    {
        // The list is checked first, since front() of an empty vector is undefined.
        return !dialog.GetShots().empty() &&
               !dialog.GetShots().front().m_sCutoutMesh.Lods[0].Vertices.empty();
    }

    /// Steps the dialog's first shot, by Next or Previous, whichever is shorter, to the generator's
    /// node of that index. The dialog starts on a node that the clock chooses.
    static void StepToSourceNode(CSimplifyDialog& dialog, const CGenerator& generator, int index)
    {
        const int count = generator.GetNodeCount();
        // Steps forward to the target, wrapped into 0 to count - 1; the second % is needed because
        // C++ keeps the sign of a negative remainder. With 10 nodes, from 8 to 1: -7 becomes 3, so
        // Next three times. From 1 to 8 it is 7, so Previous three times. The generator must have
        // at least one node.
        const int ahead =
            ((index - dialog.GetShots().front().m_iSourceNode) % count + count) % count;
        for (int step = 0; step < std::min(ahead, count - ahead); ++step)
        {
            if (ahead <= count - ahead)
            {
                dialog.SlotNext();
            }
            else
            {
                dialog.SlotPrevious();
            }
        }
    }

    // Throws on an unknown name, which GoogleTest reports as a failure of the test, so callers get
    // a reference and need no null check.
    CGenerator& Generator(const std::string& name)
    {
        for (CGenerator* generator : Model().GetGenerators())
        {
            if (generator->GetName() == name)
            {
                return *generator;
            }
        }
        throw std::invalid_argument("No generator " + name);
    }

    // Keeps the order in which the model gives the links, because some tests compare the whole
    // list.
    std::vector<std::string> ChildNames(const std::string& parent)
    {
        CTreeModel::Generators children;
        Model().GetLinkTargets(&Generator(parent), children);
        std::vector<std::string> names;
        for (CGenerator* child : children)
        {
            names.push_back(child->GetName());
        }
        return names;
    }

    // Declared before the window, so it is made first and destroyed last: the window is gone
    // before the folder that holds its open file.
    CTempFolder m_cFolder;
    CSimplifyingMainWindow m_cWindow;
};

TEST_F(Simplify, PutsFrondsWithPicturesOfTheTwigsInTheirPlace)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    ASSERT_TRUE(dialog.IsOutputFolderChosen());
    EXPECT_THAT(dialog.GetOutputFolder(), HasSubstr(m_cFolder.Path("Simplified_")));
    ASSERT_EQ(dialog.GetShots().size(), 1u);
    // Of some twigs the shrinking outline steps over a piece that stands apart from the rest,
    // which then lies outside the cutout: the picture is of one twig that has none.
    StepToSourceNode(dialog, Generator("Twigs"), 0);
    ASSERT_EQ(dialog.GetShots().front().m_iSourceNode, 0);
    dialog.SlotOK();
    // The dialog was not opened through the main window's command, so the test itself makes this
    // call after the run.
    dialog.RestoreGeneratorVisibility();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const std::string base = dialog.GetOutputFolder() + "/shot_1/shot_1";
    // The colour and specular pictures have 32 bits a pixel, the normal map 24. The alpha of the
    // colour picture is what the coverage check below reads.
    EXPECT_EQ(ReadTargaHeader(base + ".tga"), (STargaHeader{64, 64, 32}));
    EXPECT_EQ(ReadTargaHeader(base + "_Normal.tga"), (STargaHeader{64, 64, 24}));
    EXPECT_EQ(ReadTargaHeader(base + "_Spec.tga"), (STargaHeader{64, 64, 32}));

    EXPECT_THAT(ChildNames("Limbs"), Contains("Twigs (Simplified)"));
    EXPECT_THAT(ChildNames("Limbs"), Contains("Twigs (Cross)"));
    EXPECT_THAT(ChildNames("Limbs"), Not(Contains("Twigs")));
    EXPECT_THAT(dialog.BuildReport().toStdString(), HasSubstr("2 generators replaced."));

    // The run ends the focus on one twig: the whole tree is shown and computed again.
    Model().Compute();
    // Each generator must have nodes, or the loop over them would pass without checking anything.
    for (const char* name : {"Trunk", "Limbs", "Twigs (Simplified)"})
    {
        const CGenerator& generator = Generator(name);
        ASSERT_GT(generator.GetNodeCount(), 0) << name;
        for (const CNode* node : generator.GetNodes())
        {
            EXPECT_FALSE(node->IsHidden()) << name;
        }
    }

    // The cutout mesh covers the opaque pixels of its picture, give or take one pixel.
    const KivProperty* const geometry =
        Generator("Twigs (Simplified)").FindProperty("Materials:Frond:0:Geometry");
    ASSERT_NE(geometry, nullptr);
    const SMeshAsset* const mesh = Model().GetAssets().GetMesh(geometry->GetInt());
    ASSERT_NE(mesh, nullptr);
    const SMeshGeometry& level = mesh->Lods[0];
    ASSERT_FALSE(level.Indices.empty());
    KivImage picture;
    ASSERT_TRUE(picture.Load(base + ".tga"));
    int opaque = 0;
    int outside = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            // Channel 3 is alpha. Only fully transparent pixels are skipped, so the faint ones at
            // the twig's rim must be covered as well.
            if (picture.GetPixel(x, y)[3] == 0)
            {
                continue;
            }
            ++opaque;
            // Measured from the middle of the pixel: pixel (0,0) stands for the point (0.5, 0.5).
            const KivVector2 centre(x + 0.5f, y + 0.5f);
            float nearest = std::numeric_limits<float>::max();
            // Three indices make a triangle. Adding 2 on the left avoids subtracting from an
            // unsigned size, which would wrap around for a short list.
            for (size_t i = 0; i + 2 < level.Indices.size(); i += 3)
            {
                std::array<KivVector2, 3> corners;
                for (size_t corner = 0; corner < 3; ++corner)
                {
                    const KivVector2& uv =
                        level.Vertices[static_cast<size_t>(level.Indices[i + corner])].TexCoord;
                    // Texture coordinates run from 0 to 1 over the picture, so 0.5 becomes 32 in a
                    // picture 64 wide. Picture rows and texture y are taken to run the same way.
                    corners[corner] =
                        KivVector2(uv.x * picture.GetWidth(), uv.y * picture.GetHeight());
                }
                // One triangle that holds the pixel brings this to 0, however far away the others
                // are.
                nearest = std::min(nearest, DistanceOutside(centre, corners));
            }
            outside += nearest > 1.0f ? 1 : 0;
        }
    }
    // With a nearly empty picture the share tested next would mean little.
    EXPECT_GT(opaque, 64) << "the twig is in the picture";
    // At most one opaque pixel in twenty may lie outside: of 400, 20 pass and 21 fail, as 21 * 20
    // = 420.
    EXPECT_LE(outside * 20, opaque) << outside << " of " << opaque << " opaque pixels lie outside";
}

TEST_F(Simplify, TheReportCountsTheTreeAsTheRunLeftIt)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    dialog.SlotOK();
    dialog.RestoreGeneratorVisibility();
    // Queued before WriteReport, which shows its text in a message box.
    Answer({QMessageBox::Ok});
    dialog.WriteReport();
    ASSERT_EQ(m_vBoxTexts.size(), 1u);

    // The last pictures were of one twig; the count is of the whole tree, as the window draws it.
    Model().Compute();
    // repaint() draws at once, where update() would only ask for it, so the statistics read next
    // are those of the whole tree.
    m_cWindow.GetActiveTreeWindow()->GetHostWidget()->repaint();
    const SRenderStatistics& statistics = Model().GetStatistics();
    int triangles = 0;
    for (const ERenderPass pass :
         {ERenderPass::Branches, ERenderPass::Caps, ERenderPass::Fronds, ERenderPass::LeafCards1,
          ERenderPass::LeafMeshes1, ERenderPass::LeafCards2, ERenderPass::LeafMeshes2,
          ERenderPass::Zones, ERenderPass::Proxies})
    {
        triangles += statistics[pass].m_nFaces;
    }
    // Keeps the comparison meaningful: a tree that was not drawn would give a count of 0.
    EXPECT_GT(statistics[ERenderPass::Branches].m_nFaces, 1000) << "trunk and limbs";
    EXPECT_THAT(m_vBoxTexts[0].toStdString(),
                HasSubstr(FormatThousands(triangles) + " triangles remaining"));
}

TEST_F(Simplify, GivesEachShotAFrondSlotAndAMeshOnlyWhereItAsks)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    dialog.SlotAdd();
    dialog.SlotAdd();
    dialog.m_pwList->setCurrentRow(1);
    // Deleting a QListWidgetItem also takes it out of its list. The rows are then shot_1 and
    // shot_3, and the next SlotAdd gives shot_4 instead of filling the gap.
    delete dialog.m_pwList->currentItem();
    dialog.SlotAdd();
    ASSERT_EQ(dialog.m_pwList->count(), 3);
    EXPECT_EQ(dialog.m_pwList->item(2)->text(), "shot_4") << "names are never used again";
    for (int row : {0, 2})
    {
        // The check box speaks for the current row, so the row has to be chosen before the box is
        // changed.
        dialog.m_pwList->setCurrentRow(row);
        dialog.m_pwGenerateMeshes->setChecked(false);
    }
    dialog.SlotOK();
    dialog.RestoreGeneratorVisibility();

    const CGenerator& fronds = Generator("Twigs (Simplified)");
    CAssets& assets = Model().GetAssets();
    // Gives -2 where the property does not exist, which lets the test see that there is no row
    // after the last shot.
    const auto cell = [&](int row, const char* column)
    {
        const KivProperty* property =
            fronds.FindProperty("Materials:Frond:" + std::to_string(row) + ":" + column);
        return property != nullptr ? property->GetInt() : -2;
    };
    for (int row = 0; row < 3; ++row)
    {
        EXPECT_NE(assets.GetMaterial(cell(row, "Material")), nullptr) << row;
    }
    EXPECT_EQ(cell(3, "Material"), -2) << "one slot a shot";
    EXPECT_NE(assets.GetMesh(cell(1, "Geometry")), nullptr);
    for (int row : {0, 2})
    {
        EXPECT_EQ(assets.GetMesh(cell(row, "Geometry")), nullptr) << row;
    }
}

TEST_F(Simplify, IsUndoneInOneStepWithTheAssetsItMade)
{
    CAssets& assets = Model().GetAssets();
    // Counts anew at every call, so the same lambda serves before the run, after it and after the
    // undo.
    const auto counts = [&assets]
    {
        return std::array{assets.GetColorSets().size(), assets.GetMaterials().size(),
                          assets.GetMeshes().size()};
    };
    const auto before = counts();
    CSimplifyDialog dialog(&Generator("Twigs"));
    dialog.SlotOK();
    dialog.RestoreGeneratorVisibility();
    ASSERT_THAT(ChildNames("Limbs"), Contains("Twigs (Simplified)"));
    for (size_t kind = 0; kind < before.size(); ++kind)
    {
        // The run adds two generators but only one asset of each kind, so the fronds and their
        // cross pieces share them.
        ASSERT_EQ(counts()[kind], before[kind] + 1) << "a colour set, a material, a mesh";
    }
    CTreeWindow& window = *m_cWindow.GetActiveTreeWindow();
    // Closes the open action by hand instead of waiting for the idle step, so that the single Undo
    // takes back the whole run.
    window.EndUndoAction();
    window.Undo();
    // Compares the whole list: the twigs must be back and both new generators gone.
    EXPECT_EQ(ChildNames("Limbs"), std::vector<std::string>{"Twigs"});
    EXPECT_EQ(counts(), before);
}

TEST_F(Simplify, KeepsTheTwigsWhenTheUserWouldRatherKeepNodeEditsAndAddsTheFrondsBeside)
{
    CGenerator& twigs = Generator("Twigs");
    ASSERT_GT(twigs.GetNodeCount(), 0);
    // One edited node is enough to bring up the question, which the window then answers with no.
    twigs.GetNodes().front()->MarkEdited();
    m_cWindow.m_bKeepEdits = true;

    CSimplifyDialog dialog(&twigs);
    ASSERT_TRUE(dialog.IsOutputFolderChosen());
    dialog.SlotOK();
    dialog.RestoreGeneratorVisibility();
    EXPECT_EQ(m_cWindow.m_iConfirmations, 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The new generators come after the one that stayed.
    EXPECT_EQ(ChildNames("Limbs"),
              (std::vector<std::string>{"Twigs", "Twigs (Simplified)", "Twigs (Cross)"}));
    EXPECT_GT(twigs.GetNodeCount(), 0) << "the edited twigs stay in the tree";
    EXPECT_THAT(dialog.BuildReport().toStdString(), HasSubstr("0 generators replaced."));
}

TEST_F(Simplify, AGeneratorThatNoLinkHoldsIsRecordedWithItsNodesForUndo)
{
    // Only the tree's own generator hangs from no link; the run then replaces nothing, but what
    // it would have replaced is in the step all the same.
    CGenerator& tree = *Model().GetTreeGenerator();
    CSimplifyDialog dialog(&tree);
    ASSERT_EQ(dialog.GetShots().size(), 1u);
    // Cleared after the dialog is built, so that only steps recorded from here on can satisfy the
    // checks below.
    m_cWindow.m_vSteps.clear();
    dialog.SlotOK();
    dialog.RestoreGeneratorVisibility();
    // The streamed message is evaluated only when the assertion fails, and then the list has a
    // front.
    ASSERT_TRUE(m_vBoxTexts.empty()) << m_vBoxTexts.front().toStdString();
    EXPECT_EQ(Model().GetTreeGenerator(), &tree);

    const auto& steps = m_cWindow.m_vSteps;
    CGenerator& twigs = Generator("Twigs");
    // A sample from each level: the generator itself, its node, a generator further down and that
    // one's last node.
    const std::vector<KivBase*> recorded = {&tree, Model().GetRootNode(), &twigs,
                                            twigs.GetNodes().back()};
    for (KivBase* object : recorded)
    {
        EXPECT_THAT(steps, Contains(std::pair(object, std::string("Simplify"))))
            << object->GetName();
    }
}

TEST_F(Simplify, OpeningTurnsOnBothLeafFlagsWhereOneIsOn)
{
    // Leaves exactly one of the two leaf flags on, whatever the window started with.
    const uint32_t flags = Model().GetDrawFlags() & ~uint32_t{DRAW_LEAF_MESHES};
    Model().SetDrawFlags(flags | DRAW_LEAF_CARDS);
    CSimplifyDialog dialog(&Generator("Twigs"));
    EXPECT_TRUE(dialog.m_pwLeaves->isChecked());
    EXPECT_EQ(Model().GetDrawFlags() & (DRAW_LEAF_CARDS | DRAW_LEAF_MESHES),
              DRAW_LEAF_CARDS | DRAW_LEAF_MESHES);
    dialog.SlotCancel();
}

TEST_F(Simplify, EnterPressesTheFocusedSourceButton)
{
    CGenerator& twigs = Generator("Twigs");
    CSimplifyDialog dialog(&twigs);
    dialog.show();
    // The starting node varies from run to run, so it is brought to 0 first; one press of Next
    // must then give exactly 1.
    StepToSourceNode(dialog, twigs, 0);
    dialog.m_pwNext->setFocus();
    // In a Qt dialog Return normally goes to the default button, so this shows that the focused
    // button gets it.
    QTest::keyClick(dialog.m_pwNext, Qt::Key_Return);
    EXPECT_EQ(dialog.GetShots().front().m_iSourceNode, 1);
    dialog.SlotCancel();
}

TEST_F(Simplify, StoresTheCutoutOfTheViewJustDrawn)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    dialog.resize(700, 600);
    dialog.show();
    QTest::qWait(300);
    WaitUntil([&] { return ShotDrawn(dialog); });
    COpenGLShotMaker& shotMaker = dialog.GetShotMaker();
    const size_t before = dialog.GetShots().front().m_sCutoutMesh.Lods[0].Vertices.size();
    ASSERT_GT(before, 0u);

    // Seen from far away the subject is a speck, and its cutout another mesh.
    SShotCamera camera = shotMaker.GetCamera();
    camera.m_fZoom *= 40.0f;
    shotMaker.ApplyShotCamera(camera);
    shotMaker.repaint();
    // Exact comparison of floats works here because the shot is expected to hold the camera's own
    // value, not one computed again. The check is repeated after the wait so that a failure shows
    // both numbers.
    WaitUntil([&] { return dialog.GetShots().front().m_fZoom == camera.m_fZoom; });
    const SShot& shot = dialog.GetShots().front();
    EXPECT_EQ(shot.m_fZoom, camera.m_fZoom);
    EXPECT_EQ(shot.m_sCutoutMesh.Lods[0].Vertices,
              shotMaker.GetCutout().GetMesh().Lods[0].Vertices);
    dialog.SlotCancel();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(Simplify, TheRunCutsTheMeshThatTheArtistSaw)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    dialog.resize(700, 600);
    dialog.show();
    QTest::qWait(300);
    WaitUntil([&] { return ShotDrawn(dialog); });
    // The stored cutout is of the view on screen; one cut at run time from the 64 x 64 picture
    // would be another mesh.
    const std::vector<SMeshVertex> seen = dialog.GetShots().front().m_sCutoutMesh.Lods[0].Vertices;
    const std::vector<int> seenTriangles = dialog.GetShots().front().m_sCutoutMesh.Lods[0].Indices;
    ASSERT_FALSE(seen.empty());
    dialog.SlotOK();
    dialog.RestoreGeneratorVisibility();

    const KivProperty* const geometry =
        Generator("Twigs (Simplified)").FindProperty("Materials:Frond:0:Geometry");
    ASSERT_NE(geometry, nullptr);
    const SMeshAsset* const mesh = Model().GetAssets().GetMesh(geometry->GetInt());
    ASSERT_NE(mesh, nullptr);
    const SMeshGeometry& level = mesh->Lods[0];
    // The triangles must match index for index, and the vertices in the same order. Only texture
    // coordinates are compared, not positions.
    EXPECT_EQ(level.Indices, seenTriangles);
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(level.Vertices.size(), seen.size());
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(level.Vertices[i].TexCoord, seen[i].TexCoord) << i;
    }
}

TEST_F(Simplify, EveryLayoutOfTheFormIsTight)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    int checked = 0;
    for (const QLayout* layout : dialog.findChildren<QLayout*>())
    {
        // The form's own layouts, of the dialog and its groups; widgets lay out their insides.
        if (layout->parentWidget() != &dialog &&
            qobject_cast<QGroupBox*>(layout->parentWidget()) == nullptr)
        {
            continue;
        }
        EXPECT_EQ(layout->spacing(), 3) << layout->metaObject()->className();
        EXPECT_EQ(layout->contentsMargins(), QMargins(3, 3, 3, 3))
            << layout->metaObject()->className();
        ++checked;
    }
    // Guards the filter above: if it matched nothing, the loop would pass unnoticed. Adding a
    // layout to the form or to one of its groups changes this number.
    EXPECT_EQ(checked, 11);
    EXPECT_EQ(dialog.findChild<QLabel*>("m_pwTypeLabel")->minimumWidth(), 70);
    dialog.SlotCancel();
}

TEST_F(Simplify, LooksAtALeafWhereItHangs)
{
    // A leaf has no spine to stand on: the view starts where the leaf is placed, not at the
    // model's origin, and fills the picture with it. Which leaf the dialog starts on is chosen at
    // random, so this holds for every leaf.
    CSimplifyDialog dialog(&Generator("Leaves"));
    dialog.resize(700, 600);
    dialog.show();
    QTest::qWait(300);
    WaitUntil([&] { return ShotDrawn(dialog); });
    const std::vector<SMeshVertex>& outline =
        dialog.GetShots().front().m_sCutoutMesh.Lods[0].Vertices;
    ASSERT_FALSE(outline.empty());
    // The bounds start the wrong way round, at the far ends of the texture range, so that the
    // first vertices set them.
    float lowest = 1.0f;
    float highest = 0.0f;
    for (const SMeshVertex& vertex : outline)
    {
        lowest = std::min(lowest, vertex.TexCoord.y);
        highest = std::max(highest, vertex.TexCoord.y);
    }
    // An outline from 0.02 to 0.9 spans 0.88 and passes. One from 0.4 to 0.6 fails both checks,
    // being too small and hanging free of the lower edge.
    EXPECT_GT(highest - lowest, 0.5f);
    EXPECT_LT(lowest, 0.1f) << "it stands on the point where it hangs";
    dialog.SlotCancel();
}

TEST_F(Simplify, WithoutAShotChangesNothingAndStaysOpen)
{
    CSimplifyDialog dialog(&Generator("Twigs"));
    // Emptying the list takes away the shot that the dialog starts with.
    dialog.m_pwList->clear();
    Answer({QMessageBox::Ok});
    dialog.SlotOK();
    QTest::qWait(100);
    EXPECT_THAT(m_vBoxTexts,
                testing::ElementsAre("Please save at least one image before proceeding."));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_THAT(ChildNames("Limbs"), Contains("Twigs"));
    // The folder exists from the moment the dialog is open; is_empty would throw if it did not.
    // Nothing may have been written into it.
    EXPECT_TRUE(std::filesystem::is_empty(dialog.GetOutputFolder()));
    dialog.SlotCancel();
}

TEST(SimplifyFolders, AreMadeAnewAndTestedWithoutTouchingTheUsersFiles)
{
    CTempFolder folder;
    folder.Write("test.txt", "the user's notes");
    // The test for writing must neither overwrite a file that is already there nor leave one of
    // its own, which the listing below checks.
    EXPECT_TRUE(CSimplifyDialog::IsFolderWritable(folder.Path()));
    EXPECT_EQ(folder.Read("test.txt"), "the user's notes");
    EXPECT_EQ(folder.List(), std::vector<std::string>{"test.txt"});

    const std::string shot = folder.Path("shot_1");
    // Each call also creates the folder it names, which is why the same request gives a new suffix
    // the next time.
    EXPECT_EQ(CSimplifyDialog::MakeUniqueFolder(shot), shot);
    EXPECT_EQ(CSimplifyDialog::MakeUniqueFolder(shot), shot + "_01");
    EXPECT_EQ(CSimplifyDialog::MakeUniqueFolder(shot), shot + "_02");
    EXPECT_TRUE(std::filesystem::is_directory(shot + "_02"));
    // No folder can be made below a plain file; the failure comes back as an empty string, not as
    // an exception.
    EXPECT_EQ(CSimplifyDialog::MakeUniqueFolder(folder.Path("test.txt/inside")), "")
        << "a file is in the way";
}

} // namespace

TEST_F(Simplify, KeepsTheIdleStepStillWhileTheToolIsOpen)
{
    Generator("Twigs").SetSelected(true);
    CTreeWindow& window = *m_cWindow.GetActiveTreeWindow();
    // Starts as false, so the check also fails if the callback was never run.
    bool openWhileShown = false;
    {
        CDialogDriver<CSimplifyDialog> driver(
            [&](CSimplifyDialog&)
            {
                // An edit made meanwhile stays open: the idle step would close it.
                KivSysApp::Get().AddUndoStep(&Generator("Trunk"), "probe");
                m_cWindow.RequestRedraw();
                // Time enough for the idle step to run, were it not held back.
                QTest::qWait(200);
                openWhileShown = window.IsUndoActionOpen();
            },
            false);
        m_cWindow.SlotSimplify();
    }
    EXPECT_TRUE(openWhileShown);
    WaitUntil([&] { return !window.IsUndoActionOpen(); });
    EXPECT_FALSE(window.IsUndoActionOpen()) << "the idle step runs again afterwards";
}

TEST_F(Simplify, AGeneratorWithoutNodesStillOpensTheTool)
{
    CTreeModel& model = m_cWindow.GetActiveTreeWindow()->GetModel();
    // Linked to nothing, it grows no nodes.
    CGenerator* alone = CreateGenerator(&model, Generator("Twigs").GetTemplate());
    ASSERT_NE(alone, nullptr);
    // The command works on the selection, so the new generator must be the only one selected.
    model.SetAllSelected(false, false);
    alone->SetSelected(true);
    bool shown = false;
    {
        CDialogDriver<CSimplifyDialog> driver([&](CSimplifyDialog&) { shown = true; }, false);
        m_cWindow.SlotSimplify();
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(m_vBoxTexts.empty());
}

TEST_F(Simplify, TheRootBesideAnotherGeneratorIsTwoAndGetsTheNote)
{
    CTreeModel& model = m_cWindow.GetActiveTreeWindow()->GetModel();
    // The root counts like any other generator, which makes two selected and brings the note
    // instead of the dialog.
    model.GetTreeGenerator()->SetSelected(true);
    Generator("Twigs").SetSelected(true);
    const size_t generators = model.GetGenerators().size();
    Answer({QMessageBox::Ok});
    m_cWindow.SlotSimplify();
    ASSERT_EQ(m_vBoxTexts.size(), 1u);
    EXPECT_TRUE(m_vBoxTexts.front().contains("exactly one generator"));
    // The refused command must leave the model as it was.
    EXPECT_EQ(model.GetGenerators().size(), generators);
}
