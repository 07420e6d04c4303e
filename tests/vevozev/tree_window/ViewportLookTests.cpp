/*
 * Paints a small textured oak and judges the picture by the colours of its pixels rather than
 * against a stored image. The fixture builds the tree once for each test; Classify sorts a pixel
 * into leaf, bark or neither, and Measure and CountDifferences sum that up over a picture. The
 * tests then change one thing at a time, such as shadows, normal layers, scale, fog or shaders,
 * and compare the new measures with those taken before, mostly as ratios.
 */
#include "assets/Assets.h"
#include "core/KivMultiProperty.h"
#include "tests/vevozev/tree_window/ViewportWindow.h"

#include <QColor>

namespace
{

/// A small oak with textured bark and leaves, lit and shadowed, in the perspective view.
class ViewportLook : public CViewportTest
{
protected:
    ViewportLook()
    {
        CAssets& assets = Model().GetAssets();
        const std::string textures = m_cApp.GetApplicationFolder() + "/../samples/Textures/";
        const int bark = assets.AddMaterialFromTexture(textures + "OakBark.png", -1, true);
        const int foliage = assets.AddMaterialFromTexture(textures + "OakLeaves.png", -1, true);
        assets.RequestTextureRefresh();

        CGenerator& trunk = SetCount(Add("Spine", Tree()), 1);
        SetConstant(trunk, "Branch:Radius", 1.2f);
        CGenerator& limbs = SetCount(Add("Spine", trunk), 9);
        SetConstant(limbs, "Spine:Start angle", 0.35f);
        CGenerator& leaves = SetCount(Add("Leaf", limbs), 40);
        for (CGenerator* branches : {&trunk, &limbs})
        {
            for (const std::string list : {"Materials:Branch", "Materials:Cap"})
            {
                Model().OnMaterialsChanged();
                // The list needs an instance before the next line can address its entry 0. The
                // cast to a reference throws if the property is not such a list.
                dynamic_cast<KivMultiProperty&>(Property(*branches, list)).SetInstanceCount(1);
                Set(*branches, list + ":0:Material", bark);
            }
        }
        Set(leaves, "Leaves:Type:0:Material", foliage);
        Settle();
        Model().RequestBatchRebuild();
        Paint();
        // Measure goes over the whole picture, so the lines of the grid would be classified along
        // with the tree.
        View().EnableGridRendering(false);
        View().ZoomAll(true);
    }
};

/// The mean level of the leaves' and the bark's pixels, and how many there are of each.
struct SLook
{
    // From 0 to 255: the green of the leaves and the red of the bark. While Measure runs, both
    // fields hold sums.
    double m_fLeafLevel = 0.0;
    double m_fBarkLevel = 0.0;
    int m_nLeaves = 0;
    int m_nBark = 0;
};

// What a pixel is taken to show, judged by its colour alone.
enum class EShown
{
    Other,
    Leaf,
    Bark
};

// Leaf needs green more than 10 levels above both others, bark needs red well above blue and green
// not much above red. So 60, 100, 50 is leaf and 100, 95, 60 is bark. At 100, 110, 50 green leads
// by exactly 10, and the pixel is neither.
EShown Classify(const QColor& pixel)
{
    const int red = pixel.red();
    const int green = pixel.green();
    const int blue = pixel.blue();
    if (green > red + 10 && green > blue + 10)
    {
        return EShown::Leaf;
    }
    return red > blue + 10 && red + 10 > green ? EShown::Bark : EShown::Other;
}

SLook Measure(const QImage& picture)
{
    SLook look;
    for (int y = 0; y < picture.height(); ++y)
    {
        for (int x = 0; x < picture.width(); ++x)
        {
            const QColor pixel = picture.pixelColor(x, y);
            switch (Classify(pixel))
            {
            case EShown::Leaf:
                look.m_fLeafLevel += pixel.green();
                ++look.m_nLeaves;
                break;
            case EShown::Bark:
                look.m_fBarkLevel += pixel.red();
                ++look.m_nBark;
                break;
            case EShown::Other:
                break;
            }
        }
    }
    // A picture without leaves or without bark gets a level of 0 instead of a division by zero.
    look.m_fLeafLevel /= std::max(look.m_nLeaves, 1);
    look.m_fBarkLevel /= std::max(look.m_nBark, 1);
    return look;
}

/// Of the pixels, or only of what they show.
int CountDifferences(const QImage& one, const QImage& other, bool shownOnly = false)
{
    // Both pictures must have the same size, as the bounds come from the first alone.
    int differences = 0;
    for (int y = 0; y < one.height(); ++y)
    {
        for (int x = 0; x < one.width(); ++x)
        {
            // By what is shown, a leaf pixel that only turns darker stays the same as long as it
            // still counts as leaf; otherwise the slightest change of colour counts.
            const bool differs =
                shownOnly ? Classify(one.pixelColor(x, y)) != Classify(other.pixelColor(x, y))
                          : one.pixel(x, y) != other.pixel(x, y);
            differences += differs ? 1 : 0;
        }
    }
    return differences;
}

TEST_F(ViewportLook, LeavesAreGreenBarkIsBrownAndBothAreShadowedAndShapedByTheirNormals)
{
    const QImage shadowed = Paint();
    const SLook look = Measure(shadowed);
    // Enough of both has to be in the picture, or the mean levels below would mean little.
    EXPECT_GT(look.m_nLeaves, 20000);
    EXPECT_GT(look.m_nBark, 1000);

    // Inside the crown the leaves and branches lie in each other's shadows.
    Model().SetRenderMode(ERenderMode::RealisticNoShadows);
    const SLook open = Measure(Paint());
    // At least 8 percent darker: where the open picture has a level of 100, the shadowed one must
    // be below 92.
    EXPECT_LT(look.m_fLeafLevel, open.m_fLeafLevel * 0.92);
    EXPECT_LT(look.m_fBarkLevel, open.m_fBarkLevel * 0.92);

    // Back to the mode of the first picture, so that only the normal layers differ between the
    // two.
    Model().SetRenderMode(ERenderMode::Realistic);
    for (SMaterial& material : Model().GetAssets().GetMaterials())
    {
        material.Layers[LAYER_NORMAL].Enabled = false;
    }
    EXPECT_GT(CountDifferences(Paint(), shadowed), look.m_nLeaves / 4);
}

TEST_F(ViewportLook, ScalingTheSceneAndItsViewsTogetherLeavesThePictureAlone)
{
    const QImage before = Paint();
    const SLook look = Measure(before);

    Model().ScaleScene(3.0f, "Scale Scene");
    Settle();
    View().ScaleScene(3.0f);
    const QImage after = Paint();
    // Edges may fall a little differently, so a few pixels may change what they show: 1000 of them
    // where there are 30000 leaf pixels.
    EXPECT_LT(CountDifferences(after, before, true), look.m_nLeaves / 30);

    // Only the tree grew: the view did not come along.
    Model().ScaleScene(0.5f, "Scale Scene");
    Settle();
    // At half the size seen from the same place, the tree covers about a quarter of the area, well
    // below the half allowed here.
    EXPECT_LT(Measure(Paint()).m_nLeaves, look.m_nLeaves / 2);
}

TEST_F(ViewportLook, FogFadesTheTreeIntoTheBackgroundWithDistance)
{
    // How far the leaves' colours lie from the background, on average.
    const auto contrast = [&]
    {
        const QImage picture = Paint();
        const KivVec4& background = View().GetBackgroundColour();
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
        {
            for (int x = 0; x < picture.width(); ++x)
            {
                const QColor pixel = picture.pixelColor(x, y);
                if (Classify(pixel) == EShown::Leaf)
                {
                    // The differences of the three channels are added up, so a pixel can
                    // contribute from 0 to 3. A pixel faded so far that it is no longer classified
                    // as leaf drops out of the mean.
                    sum += std::abs(pixel.greenF() - background.y) +
                           std::abs(pixel.redF() - background.x) +
                           std::abs(pixel.blueF() - background.z);
                    ++count;
                }
            }
        }
        return sum / std::max(count, 1);
    };

    const double clear = contrast();
    View().m_fFogStart = 0.0f;
    View().m_fFogExponent = 0.25f;
    const double foggy = contrast();
    // A contrast of 0.5 has to fall below 0.35.
    EXPECT_LT(foggy, clear * 0.7);
}

// Without shaders the leaves take their material alone, lit from the camera: those it sees edge-on
// are dark, the rest show green.
TEST_F(ViewportLook, WithoutShadersTheLeavesAndTheBarkShow)
{
    // Taken before the shaders go off, as the measure for the picture without them.
    const SLook shaded = Measure(Paint());
    Model().SetShadersEnabled(false);
    Paint();
    const SLook look = Measure(Paint());
    EXPECT_GT(look.m_nLeaves, shaded.m_nLeaves / 2);
    EXPECT_GT(look.m_nBark, 1000);
}

} // namespace
