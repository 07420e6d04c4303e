/*
 * Runs the texture conversion on real files in temporary folders and checks which files appear,
 * what they hold and which paths the materials have afterwards. A test adds materials with source
 * images, calls Convert, and then looks at the returned list of written files, the output folder
 * and the warnings kept by the host. Convert replaces the texture paths in the shared raw data, so
 * a test that converts again has to set the source paths anew.
 */
#include "common_source/TextureConversion.h"

#include "tests/exporter_support/RecordingHost.h"
#include "tests/exporter_support/SampleTree.h"
#include "tests/support/TempFolder.h"

#include <QImage>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Colors are 0xAARRGGBB, the form that QImage::pixel returns, so they can be compared directly.
constexpr uint32_t c_uiRed = 0xFFFF0000;
constexpr uint32_t c_uiGreen = 0xFF00FF00;

// GoogleTest builds a new fixture for each test, so no test sees the folders, materials or
// warnings of another.
class TextureConversion : public testing::Test
{
protected:
    /// Adds a used material with one texture.
    SRawMaterial& Add(ERawLayer layer, const std::string& path)
    {
        // The reference lasts only until the next Add, which may move the vector's elements.
        SRawMaterial& material = m_sRaw.materials.emplace_back();
        material.used = true;
        material.textures[layer] = path;
        return material;
    }

    std::string Source(const std::string& name, uint32_t color = c_uiRed) const
    {
        return WriteSampleImage(m_cSources.Path(name), color);
    }

    std::vector<std::string> Convert(const STextureOptions& options)
    {
        // Tree.obj need not exist; its path tells the conversion which folder the textures go to.
        return ConvertTextures(m_sRaw, m_cOutput.Path("Tree.obj"), options, m_cHost);
    }

    uint32_t GetColor(size_t material, ERawLayer layer) const
    {
        // Opens the image through the path in the material, so a wrong reference fails the test
        // just as a wrong picture does.
        return QImage(QString::fromStdString(m_sRaw.materials[material].textures[layer]))
            .pixel(0, 0);
    }

    /// Puts a shell script in the converter's place.
    void FakeConverter(const std::string& script)
    {
        m_cHost.m_strConverter = m_cSources.Write("converter", "#!/bin/sh\n" + script);
        // A newly written file is not executable, and the system would refuse to start the script.
        std::filesystem::permissions(m_cHost.m_strConverter, std::filesystem::perms::owner_all);
    }

    CTempFolder m_cSources;
    CTempFolder m_cOutput;
    CRecordingHost m_cHost;
    SRawData m_sRaw;
};

TEST_F(TextureConversion, CopiesWhatNeedsNoChangeAndTouchesOnlyUsedAndAllowedLayers)
{
    // No converter can be started here, so the files that appear must be plain copies.
    m_cHost.m_strConverter = "/no/converter";
    SRawMaterial& bark = Add(RawLayerDiffuse, Source("old bark.png"));
    bark.textures[RawLayerNormal] = Source("bumps.png");
    // The material's flip and the invertGreen option cancel each other, which leaves the normal
    // map unchanged and fit for copying.
    bark.flipNormalGreen = true;
    bark.textures[RawLayerSpecular] = m_cSources.Path("missing.png");
    bark.textures[RawLayerDetail] = Source("moss.png");
    Add(RawLayerDiffuse, Source("unused.png")).used = false;
    // The same source as the first material's normal map, in need of no change either, so it must
    // not be written a second time.
    Add(RawLayerSpecular, m_cSources.Path("bumps.png"));

    const auto written = Convert({.allowDetail = false, .invertGreen = true});
    EXPECT_THAT(written, ElementsAre(m_cOutput.Path("old bark.png"), m_cOutput.Path("bumps.png")));
    // The missing specular texture is cleared, while the detail texture, which the options
    // exclude, keeps its source path.
    EXPECT_THAT(m_sRaw.materials[0].textures,
                ElementsAre(written.at(0), written.at(1), "", m_cSources.Path("moss.png"), ""));
    EXPECT_THAT(m_cOutput.List(), ElementsAre("bumps.png", "old bark.png"));
    EXPECT_EQ(m_cOutput.Read("bumps.png"), m_cSources.Read("bumps.png"));
    EXPECT_THAT(m_cHost.m_vWarnings,
                ElementsAre(HasSubstr("the Specular texture \"" + m_cSources.Path("missing.png") +
                                      "\" does not exist")));
}

TEST_F(TextureConversion, PassesEachOptionAndPathAsOneArgument)
{
    // Prints each argument in brackets without its folders, so one split at a blank would show as
    // two. After the loop, last still holds the final argument, the output path, and the log is
    // copied there for the test to read.
    FakeConverter(
        R"(for last; do printf '[%s]' "${last##*/}"; done > "$0.log"; cp "$0.log" "$last")");
    SRawMaterial& material = Add(RawLayerDetail, Source("a \"b\" -c.png"));
    material.detailAdjustColor = 0xFF808080;
    material.detailAdjustAmount = 0.125f;
    material.textures[RawLayerDetailNormal] = Source("n.png");

    Convert({.format = ETextureFormat::Tif,
             .separateAlpha = true,
             .invertAlpha = true,
             .invertGreen = true,
             .createHeight = true});
    // The color and amount are part of the file name, so different adjustments of one source do
    // not collide: 4286611584 is 0xFF808080 in decimal, followed by 125 from 0.125. The flip and
    // height options are missing here because they go with normal maps.
    EXPECT_EQ(m_cOutput.Read("a \"b\" -c 4286611584125.tif"),
              "[-separate_alpha][-invert_alpha][-color_adj][4286611584][0.125]"
              "[a \"b\" -c.png][a \"b\" -c 4286611584125.tif]");
    EXPECT_EQ(m_cOutput.Read("n.tif"), "[-separate_alpha][-invert_alpha][-flip_green][-is_normal]"
                                       "[-create_height][n.png][n.tif]");
}

TEST_F(TextureConversion, DifferentResultsGetDifferentNames)
{
    Add(RawLayerDiffuse, Source("oak/bark.png", c_uiRed));
    Add(RawLayerDiffuse, Source("樫/bark.png", c_uiGreen));
    Add(RawLayerNormal, Source("n.png", c_uiRed));
    // Same source as the line before, but flipped, so it needs a file of its own.
    Add(RawLayerNormal, m_cSources.Path("n.png")).flipNormalGreen = true;
    Convert({});

    EXPECT_THAT(m_cOutput.List(), ElementsAre("bark.png", "bark_2.png", "n.png", "n_2.png"));
    EXPECT_EQ(GetColor(0, RawLayerDiffuse), c_uiRed);
    EXPECT_EQ(GetColor(1, RawLayerDiffuse), c_uiGreen);
    EXPECT_EQ(GetColor(2, RawLayerNormal), c_uiRed);
    // The source is red with green at 0; flipping turns that into 255, which gives yellow.
    EXPECT_EQ(GetColor(3, RawLayerNormal), c_uiRed | c_uiGreen);
}

TEST_F(TextureConversion, NeverOverwritesASource)
{
    // These are reached through a link, and have the names of what the other layers would write.
    std::filesystem::create_directory_symlink(m_cOutput.Path(), m_cSources.Path("link"));
    const std::string inTheWay[] = {"bark.png", "leaf_Alpha.png", "wood_Height.png"};
    Add(RawLayerDiffuse, Source("bark.png", c_uiGreen));
    // Half transparent, so there is an alpha image to split off.
    Add(RawLayerDiffuse, Source("leaf.png", 0x8000FF00));
    Add(RawLayerNormal, Source("wood_Normal.png", 0xFF8080FF));
    for (const std::string& name : inTheWay)
    {
        Add(RawLayerSpecular, Source("link/" + name));
    }
    // The three files in the way hold the same red image, so one copy of the bytes serves to check
    // them all.
    const std::string original = m_cOutput.Read("bark.png");

    Convert({.separateAlpha = true, .forceHeight = true});
    for (const std::string& name : inTheWay)
    {
        EXPECT_EQ(m_cOutput.Read(name), original) << name;
    }
    EXPECT_EQ(GetColor(0, RawLayerDiffuse), c_uiGreen);
    // The name leaf.png was free, but its alpha image's was not, so the number goes to the shared
    // stem.
    EXPECT_EQ(m_sRaw.materials[1].alphaTextures[0], m_cOutput.Path("leaf_2_Alpha.png"));
    EXPECT_THAT(m_cOutput.List(), testing::Contains("wood_2_Height.png"));
    // This source already lies beside Tree.obj, so its bare file name is enough as a reference.
    EXPECT_EQ(MakeTextureReference(m_sRaw.materials[3].textures[RawLayerSpecular],
                                   m_cOutput.Path("Tree.obj")),
              "bark.png");
}

TEST_F(TextureConversion, AFailureKeepsTheSourceAndLeftoversAreNotAdopted)
{
    // Files with the names that this export would choose, to show that they are neither
    // overwritten nor taken for its own results.
    for (const char* leftover : {"broken.tga", "broken_Alpha.tga", "opaque_Alpha.tga"})
    {
        m_cOutput.Write(leftover, "from an earlier export");
    }
    Add(RawLayerDiffuse, m_cSources.Write("broken.png", "no image"));
    Add(RawLayerDiffuse, Source("opaque.png"));
    Convert({.format = ETextureFormat::Tga, .separateAlpha = true});

    // The opaque image yields no alpha file, yet the taken name opaque_Alpha.tga still moves it to
    // opaque_2.tga.
    EXPECT_THAT(m_cOutput.List(),
                ElementsAre("broken.tga", "broken_Alpha.tga", "opaque_2.tga", "opaque_Alpha.tga"));
    EXPECT_EQ(m_cOutput.Read("opaque_Alpha.tga"), "from an earlier export");
    EXPECT_EQ(m_sRaw.materials[0].textures[0], m_cSources.Path("broken.png"));
    // The joined text is empty only if both paths are.
    EXPECT_EQ(m_sRaw.materials[0].alphaTextures[0] + m_sRaw.materials[1].alphaTextures[0], "");
    EXPECT_THAT(m_cHost.m_vWarnings, ElementsAre(testing::HasSubstr("broken.png")));
}

TEST_F(TextureConversion, NothingThatStandsInTheFolderIsReplaced)
{
    // What the user keeps beside the target, under the names that the textures would take.
    m_cOutput.Write("OakBark.png", "the user's own");
    m_cOutput.Write("OakLeaves_Alpha.tga", "the user's own");
    // The link leads nowhere, so a check that follows links would call the name free, and writing
    // through it would create a file in the source folder.
    std::filesystem::create_symlink(m_cSources.Path("nowhere"), m_cOutput.Path("Moss.png"));
    std::filesystem::create_directory(m_cOutput.Path("Moss_2.png"));
    // A pipe also occupies its name. With a link, a folder and a pipe in the way, Moss ends up as
    // Moss_4.png.
    ASSERT_EQ(mkfifo(m_cOutput.Path("Moss_3.png").c_str(), 0600), 0);
    Add(RawLayerDiffuse, Source("OakBark.png"));
    Add(RawLayerDiffuse, Source("OakLeaves.png", 0x8000FF00));
    Add(RawLayerDiffuse, Source("Moss.png"));

    const std::vector<std::string> written = Convert({});
    EXPECT_EQ(m_cOutput.Read("OakBark.png"), "the user's own");
    EXPECT_FALSE(std::filesystem::exists(m_cSources.Path("nowhere")));
    EXPECT_THAT(written,
                ElementsAre(m_cOutput.Path("OakBark_2.png"), m_cOutput.Path("OakLeaves.png"),
                            m_cOutput.Path("Moss_4.png")));
    EXPECT_EQ(m_sRaw.materials[0].textures[0], written[0]);
    EXPECT_EQ(m_sRaw.materials[2].textures[0], written[2]);
    EXPECT_EQ(GetColor(0, RawLayerDiffuse), c_uiRed);

    // With the alpha split off, the alpha image's name has to be free as well.
    m_sRaw.materials[1].textures[0] = m_cSources.Path("OakLeaves.png");
    Convert({.format = ETextureFormat::Tga, .separateAlpha = true});
    EXPECT_EQ(m_cOutput.Read("OakLeaves_Alpha.tga"), "the user's own");
    EXPECT_EQ(m_sRaw.materials[1].textures[0], m_cOutput.Path("OakLeaves_2.tga"));
    EXPECT_EQ(m_sRaw.materials[1].alphaTextures[0], m_cOutput.Path("OakLeaves_2_Alpha.tga"));
}

TEST_F(TextureConversion, AnExportAgainNamesWhatTheLastOneWroteIfItIsTheSame)
{
    const auto exportOnce = [&](uint32_t color)
    {
        // Starts again from source paths, as a new export would, while the output folder keeps the
        // earlier files.
        m_sRaw = {};
        Add(RawLayerDiffuse, Source("bark.png", color));
        Add(RawLayerDiffuse, Source("leaf.png", 0x8000FF00));
        const std::vector<std::string> written =
            Convert({.format = ETextureFormat::Tga, .separateAlpha = true});
        return std::pair(written, std::array{m_sRaw.materials[0].textures[0],
                                             m_sRaw.materials[1].alphaTextures[0]});
    };

    const auto [firstWritten, firstNames] = exportOnce(c_uiRed);
    // The bark, the leaf and the leaf's alpha; the opaque bark has no alpha image.
    EXPECT_EQ(firstWritten.size(), 3u);
    const auto [againWritten, againNames] = exportOnce(c_uiRed);
    EXPECT_THAT(againWritten, ElementsAre());
    EXPECT_EQ(againNames, firstNames);

    // The bark has changed since, so the file that the first export left may be the user's now.
    const auto [changedWritten, changedNames] = exportOnce(c_uiGreen);
    // Only the changed bark is written, under a new name; the leaf's two files still match and are
    // used again.
    EXPECT_THAT(changedWritten, ElementsAre(m_cOutput.Path("bark_2.tga")));
    EXPECT_EQ(changedNames[1], firstNames[1]);
    EXPECT_EQ(GetColor(0, RawLayerDiffuse), c_uiGreen);
    EXPECT_THAT(m_cOutput.List(),
                ElementsAre("bark.tga", "bark_2.tga", "leaf.tga", "leaf_Alpha.tga"));
}

TEST_F(TextureConversion, CopiesOnlyRegularFilesNoLongerThanAPicture)
{
    const std::string pipe = m_cSources.Path("pipe.png");
    // Opening a pipe that nobody writes to would normally block, so copying it could hang the
    // export.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string sparse = Source("long.png");
    // Lengthens the file to 20 GiB without filling it, so it takes hardly any disk space where
    // sparse files are supported. The shift is done in off_t because 20 << 30 does not fit a
    // 32-bit int.
    ASSERT_EQ(truncate(sparse.c_str(), off_t{20} << 30), 0);
    for (const std::string& texture : {std::string("/proc/self/mem"), pipe, sparse})
    {
        Add(RawLayerDiffuse, texture);
    }

    EXPECT_THAT(Convert({}), ElementsAre());
    EXPECT_THAT(m_cOutput.List(), ElementsAre());
    // The pipe is turned down as a missing source, while the other two fail at the copy and name
    // the intended output file as well.
    EXPECT_THAT(m_cHost.m_vWarnings,
                UnorderedElementsAre(
                    HasSubstr("\"/proc/self/mem\" could not be written as \"" +
                              m_cOutput.Path("mem") + "\": it is not a regular file"),
                    HasSubstr("\"" + sparse + "\" could not be written as \"" +
                              m_cOutput.Path("long.png") + "\": it is 21474836480 bytes long"),
                    HasSubstr("the Diffuse texture \"" + pipe + "\" does not exist")));
}
} // namespace
