/*
 * Brings the textures of used materials into the export's folder, by copying or through an
 * external converter, and rewrites the materials to name the results. For each layer `PlanJob`
 * describes the work as a comparable value, and `CTextureFolder::Bring` carries out each distinct
 * job once. `Run` picks names at which nothing stands, writes, and then drops the new files if an
 * earlier numbered result holds the same bytes. A failed job falls back to its source with a
 * warning.
 */
#include "common_source/TextureConversion.h"

#include "common_source/ExportHost.h"
#include "common_source/RawData.h"
#include "core/KivAtomicFile.h"
#include "core/KivFiles.h"
#include "core/KivNumberText.h"
#include "core/KivPaths.h"
#include "mapforge/OutputNames.h"
#include "math/Saturate.h"
#include "pictures/checks/PictureClaim.h"
#include "pictures/checks/PictureFile.h"

#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
/// In the order of `ETextureFormat`.
constexpr std::array c_aExtensions = {"", "bmp", "exr", "jpg", "png", "tga", "tif"};

std::string AbsolutePath(const std::string& path)
{
    std::error_code error;
    // The overload with an error code does not throw; a failure gives an empty path.
    return std::filesystem::absolute(path, error).string();
}

/// Whether both paths lead to one existing file, by whatever links.
bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Answers false if either path does not exist, so a destination not yet written never counts
    // as the same file.
    return std::filesystem::equivalent(a, b, error);
}

/// Whether anything stands at `path`: a file, a folder, a pipe or a link, even a dangling one.
bool IsOccupied(const std::string& path)
{
    struct stat entry = {};
    return lstat(path.c_str(), &entry) == 0;
}

/// How one layer's texture gets to the output folder. Equal jobs give equal files.
struct STextureJob
{
    // Every member takes part in the comparison that makes a job the key of `m_mResults`, so
    // whatever can change the output belongs here.
    std::string m_strSource;
    std::string m_strBaseName;
    // Without the dot, which `MakeDestination` adds.
    std::string m_strExtension;
    std::vector<std::string> m_vOptions; ///< The converter's.
    bool m_bConverts = false;            ///< Otherwise the file is copied.
    // "May", because whether the extra image appears is only known after the converter has run;
    // until then its name is reserved all the same.
    bool m_bMayWriteAlpha = false;
    bool m_bMayWriteHeight = false;

    // clang-tidy 14 takes the defaulted comparison's zero for a null pointer.
    auto operator<=>(const STextureJob&) const = default; // NOLINT(modernize-use-nullptr)
};

/// What a layer names when its job is done.
struct STextureResult
{
    std::string m_strTexture;
    // Empty when no alpha image was written.
    std::string m_strAlpha;
};

bool IsNormalMap(int layer)
{
    return layer == RawLayerNormal || layer == RawLayerDetailNormal;
}

// The detail normal layer belongs to both groups and needs both permissions.
bool IsAllowed(int layer, const STextureOptions& options)
{
    const bool isDetail = layer == RawLayerDetail || layer == RawLayerDetailNormal;
    return (options.allowDetail || !isDetail) && (options.allowNormal || !IsNormalMap(layer));
}

void PlanAlpha(STextureJob& job, const STextureOptions& options)
{
    // Separating needs the converter even when the format stays the same.
    job.m_bConverts = job.m_bMayWriteAlpha = true;
    job.m_vOptions.emplace_back("-separate_alpha");
    if (options.invertAlpha)
    {
        job.m_vOptions.emplace_back("-invert_alpha");
    }
}

void PlanNormalMap(STextureJob& job, bool flipGreen, const STextureOptions& options)
{
    if (flipGreen)
    {
        job.m_bConverts = true;
        job.m_vOptions.emplace_back("-flip_green");
    }
    // Added even if nothing else asks for the converter; `PlanJob` drops the options of a job that
    // ends up as a plain copy.
    job.m_vOptions.emplace_back("-is_normal");
    if (options.forceHeight || options.createHeight)
    {
        job.m_bConverts = job.m_bMayWriteHeight = true;
        // Forcing a height map wins over creating one when both are set. Only creating can leave
        // an alpha image instead, and `|=` keeps a flag that `PlanAlpha` has already set.
        job.m_bMayWriteAlpha |= !options.forceHeight;
        job.m_vOptions.emplace_back(options.forceHeight ? "-force_height" : "-create_height");
    }
}

void PlanColorAdjustment(STextureJob& job, uint32_t color, float amount)
{
    if (amount > 0.0f)
    {
        const std::string colorText = std::to_string(color);
        job.m_bConverts = true;
        // The adjustment becomes part of the name, so that variants of one picture can be told
        // apart: "bark" with colour 255 and amount 0.25 becomes "bark 255250".
        job.m_strBaseName += " " + colorText + std::to_string(SaturateToInt(amount * 1000.0f));
        job.m_vOptions.insert(job.m_vOptions.end(),
                              {"-color_adj", colorText, FormatGeneral(amount)});
    }
}

STextureJob PlanJob(const SRawMaterial& material, int layer, const STextureOptions& options)
{
    const std::string source = AbsolutePath(material.textures[layer]);
    STextureJob job = {source, BaseNameOfPath(source), ExtensionOfPath(source)};
    if (options.format != ETextureFormat::Original)
    {
        job.m_strExtension = c_aExtensions[static_cast<size_t>(options.format)];
        // This assigns the flag, while the planning steps below only ever turn it on, so it has to
        // come before them.
        job.m_bConverts = job.m_strExtension != ExtensionOfPath(source);
    }

    if (options.separateAlpha)
    {
        PlanAlpha(job, options);
    }
    if (IsNormalMap(layer))
    {
        // Two requests to flip cancel each other: the green channel is turned only if exactly one
        // of the option and the material asks for it.
        PlanNormalMap(job, options.invertGreen != material.flipNormalGreen, options);
    }
    else if (layer == RawLayerDiffuse)
    {
        PlanColorAdjustment(job, material.diffuseAdjustColor, material.diffuseAdjustAmount);
    }
    else if (layer == RawLayerDetail)
    {
        PlanColorAdjustment(job, material.detailAdjustColor, material.detailAdjustAmount);
    }

    // Has to follow the colour adjustment, which puts a space into the name.
    if (options.replaceSpaces)
    {
        std::ranges::replace(job.m_strBaseName, ' ', '_');
    }
    if (!job.m_bConverts)
    {
        // Options are part of the job's identity. If a normal layer and a diffuse layer name the
        // same file and both only copy it, clearing "-is_normal" makes the jobs equal, and one
        // copy serves both.
        job.m_vOptions.clear();
    }
    return job;
}

/// All files that a job may write, the destination first.
std::vector<std::string> ListOutputs(const STextureJob& job, const std::string& destination)
{
    std::vector<std::string> outputs = {destination};
    if (job.m_bMayWriteAlpha)
    {
        // The alpha image must stay second, since `MakeResult` looks it up at index 1.
        outputs.push_back(MakeAlphaImagePath(destination));
    }
    if (job.m_bMayWriteHeight)
    {
        outputs.push_back(MakeHeightMapPath(destination));
    }
    return outputs;
}

void RemoveFiles(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        // Failures are ignored, as some of the listed outputs may never have been written.
        unlink(path.c_str());
    }
}

/// Carries out the jobs of one export, each once, and hands out the names in its folder.
class CTextureFolder
{
public:
    CTextureFolder(const SRawData& raw, const std::string& outputPath, CExportHost& host)
        : m_strFolder(FolderOfPath(AbsolutePath(outputPath), "/")), m_cHost(host)
    {
        // Gathers the names of unused materials too, and does so up front, because
        // `ConvertTextures` replaces the names in the materials while it works.
        for (const SRawMaterial& material : raw.materials)
        {
            m_cSources.insert(material.textures.begin(), material.textures.end());
        }
    }

    const STextureResult& Bring(const STextureJob& job)
    {
        // The result is inserted empty and filled in after the run. Map entries do not move, so
        // the returned reference outlasts later insertions. Failed jobs are kept as well, so each
        // is tried and reported once.
        const auto [entry, isNew] = m_mResults.try_emplace(job);
        if (isNew)
        {
            entry->second = Run(job);
        }
        return entry->second;
    }

    const std::vector<std::string>& GetWrittenFiles() const { return m_vWritten; }

private:
    STextureResult Run(const STextureJob& job)
    {
        // Has to come before `FindFreeNumber`, to which the source's own path counts as taken: a
        // texture already in its place would otherwise be written again under a numbered name.
        if (IsSameFile(MakeDestination(job, 1), job.m_strSource))
        {
            return {job.m_strSource};
        }

        // Only names at which nothing stands are written, so no file of the user's is replaced.
        const int number = FindFreeNumber(job);
        const std::string destination = MakeDestination(job, number);
        const std::vector<std::string> outputs = ListOutputs(job, destination);
        // Claims all possible outputs, not just those that appear, so a later job cannot take the
        // name of an alpha image that this one left out.
        m_cClaimed.insert(outputs.begin(), outputs.end());

        // An empty text means success on either branch.
        const std::string refusal = job.m_bConverts
                                        ? (Convert(job, destination) ? "" : "the converter failed")
                                        : Copy(job.m_strSource, destination);
        if (!refusal.empty())
        {
            // Clears what a failed job left behind. The names were free when they were chosen, so
            // these files are the job's own.
            RemoveFiles(outputs);
            m_cHost.ReportWarning("The texture \"" + job.m_strSource +
                                  "\" could not be written as \"" + destination + "\": " + refusal +
                                  ". The export refers to the original.");
            return {job.m_strSource};
        }

        std::vector<bool> written;
        // Runs parallel to `outputs`: entry i tells whether output i exists.
        std::ranges::transform(outputs, std::back_inserter(written), FileExists);
        // On a second export "bark.tga" is occupied, so the job writes "bark_2.tga". If the bytes
        // agree, that file is removed again and the material names "bark.tga", which is not listed
        // as written.
        if (const std::optional<int> earlier = FindEarlierResult(job, number, written))
        {
            RemoveFiles(outputs);
            // `written` still describes the removed files, and it holds for the earlier ones too,
            // since each written output had an equal there.
            return MakeResult(job, MakeDestination(job, *earlier), written);
        }
        for (size_t output = 0; output < outputs.size(); ++output)
        {
            if (written[output])
            {
                m_vWritten.push_back(outputs[output]);
            }
        }
        return MakeResult(job, destination, written);
    }

    static STextureResult MakeResult(const STextureJob& job, const std::string& destination,
                                     const std::vector<bool>& written)
    {
        // The flag is tested first, because index 1 is the height map, or absent, when no alpha
        // image was planned.
        const bool hasAlpha = job.m_bMayWriteAlpha && written.at(1);
        return {destination, hasAlpha ? MakeAlphaImagePath(destination) : ""};
    }

    std::string MakeDestination(const STextureJob& job, int number) const
    {
        std::string name = job.m_strBaseName;
        if (number > 1)
        {
            // The number has to survive into the name of the height map.
            const size_t mark = job.m_bMayWriteHeight ? name.find(c_szNormalMapMark) : name.npos;
            // Number 1 adds nothing, and 2 turns "bark" into "bark_2". Without a mark the position
            // is `npos`, which `min` brings down to the end of the name; with one, the number goes
            // in front of it.
            name.insert(std::min(mark, name.size()), "_" + std::to_string(number));
        }
        return m_strFolder + name + (job.m_strExtension.empty() ? "" : "." + job.m_strExtension);
    }

    int FindFreeNumber(const STextureJob& job) const
    {
        for (int number = 1;; ++number)
        {
            // One number has to be free for all outputs together, so that a picture and its alpha
            // and height images carry the same one.
            if (std::ranges::none_of(ListOutputs(job, MakeDestination(job, number)),
                                     [this](const std::string& path) { return IsTaken(path); }))
            {
                return number;
            }
        }
    }

    bool IsTaken(const std::string& path) const
    {
        const auto isPath = [&](const std::string& source) { return IsSameFile(source, path); };
        // The claims cover names that are not on disk, such as those of optional images that were
        // not made.
        return m_cClaimed.contains(path) || IsOccupied(path) ||
               std::ranges::any_of(m_cSources, isPath);
    }

    /// A lower number under which the folder already holds just what the job wrote under
    /// `number`, as an earlier export to the same place leaves it. Naming that again keeps
    /// repeated exports from piling up copies, and replaces nothing.
    std::optional<int> FindEarlierResult(const STextureJob& job, int number,
                                         const std::vector<bool>& written) const
    {
        const std::vector<std::string> ours = ListOutputs(job, MakeDestination(job, number));
        // The lower numbers can also stem from this export, so two different jobs whose files turn
        // out alike share one result.
        for (int earlier = 1; earlier < number; ++earlier)
        {
            const std::vector<std::string> theirs = ListOutputs(job, MakeDestination(job, earlier));
            bool same = true;
            for (size_t output = 0; same && output < ours.size(); ++output)
            {
                // Outputs that the job did not write are not compared, and the first difference
                // ends the loop.
                same = !written[output] || HoldSameBytes(ours[output], theirs[output]);
            }
            if (same)
            {
                return earlier;
            }
        }
        return std::nullopt;
    }

    bool Convert(const STextureJob& job, const std::string& destination) const
    {
        QStringList arguments;
        for (const std::string& option : job.m_vOptions)
        {
            arguments << QString::fromStdString(option);
        }
        // The options come first, then source and destination. Arguments go to the process as a
        // list and without a shell, so spaces in paths need no quoting.
        arguments << QString::fromStdString(job.m_strSource) << QString::fromStdString(destination);

        QProcess converter;
        // Passes the converter's error output straight on to that of this program.
        converter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        converter.start(QString::fromStdString(m_cHost.GetConverterPath()), arguments);
        // Waits without a time limit, so the calling thread blocks until the converter ends. A
        // converter that did not start, crashed or gave a nonzero code counts as failed, and so
        // does one that reports success but leaves no file.
        return converter.waitForFinished(-1) && converter.exitStatus() == QProcess::NormalExit &&
               converter.exitCode() == 0 && FileExists(destination);
    }

    /// Why the source is not copied; empty when it is. Only a regular file is, piece by piece,
    /// and only as long as a picture can be.
    static std::string Copy(const std::string& source, const std::string& destination)
    {
        // Pieces of 1 MiB keep a large picture from being held in memory whole; one of 2.5 MiB
        // takes three rounds.
        constexpr uint64_t c_uiPieceBytes = uint64_t{1} << 20;
        std::string refusal;
        const std::optional<CPictureFile> file = CPictureFile::Open(source, &refusal);
        if (!file)
        {
            return refusal.empty() ? "it cannot be opened" : refusal;
        }
        // Checked before the target is created, so a refused source writes nothing.
        refusal = RefusePictureFileLength(file->GetSize());
        if (!refusal.empty())
        {
            return refusal;
        }
        KivAtomicFile target(destination);
        for (uint64_t offset = 0; offset < file->GetSize(); offset += c_uiPieceBytes)
        {
            const std::optional<std::string> piece = file->Read(offset, c_uiPieceBytes);
            // An empty piece before the expected end means that the file gives less than its size
            // promised.
            if (!piece || piece->empty())
            {
                return "it cannot be read";
            }
            target.Write(*piece);
        }
        return target.Commit() ? std::string() : "it cannot be written";
    }

    std::string m_strFolder; ///< Ends with a slash.
    // Held by reference, so the host has to outlive this object.
    CExportHost& m_cHost;
    // As the materials spell them, so they are compared as files and not as text.
    std::set<std::string> m_cSources;
    std::set<std::string> m_cClaimed;
    std::map<STextureJob, STextureResult> m_mResults;
    // Only files that were kept, in the order of writing.
    std::vector<std::string> m_vWritten;
};

/// A texture may have been moved or deleted since the tree was made; the export goes on without
/// it, and says so once for each name.
void ReportMissingTexture(const SRawMaterial& material, int layer, std::set<std::string>& reported,
                          CExportHost& host)
{
    const std::string& texture = material.textures[layer];
    // An empty layer is no loss and stays silent. The set spans all materials, so a name shared by
    // several is reported with the first that uses it.
    if (texture.empty() || !reported.insert(texture).second)
    {
        return;
    }
    host.ReportWarning("Material ID=\"" + std::to_string(material.id) + "\" (\"" + material.name +
                       "\"): the " + c_aRawLayerNames[layer] + " texture \"" + texture +
                       "\" does not exist, so the export names no texture there.");
}
} // namespace

std::vector<std::string> ConvertTextures(SRawData& raw, const std::string& outputPath,
                                         const STextureOptions& options, CExportHost& host)
{
    CTextureFolder folder(raw, outputPath, host);
    std::set<std::string> missing;
    for (SRawMaterial& material : raw.materials)
    {
        // The loop condition holds the test for use, so an unused material keeps all its texture
        // names.
        for (int layer = 0; material.used && layer < RawLayerCount; ++layer)
        {
            if (!IsAllowed(layer, options))
            {
                // A layer that is not allowed keeps its name and gets no file.
                continue;
            }
            if (!FileExists(material.textures[layer]))
            {
                // Has to precede the clearing, as the warning quotes the name.
                ReportMissingTexture(material, layer, missing, host);
                material.textures[layer].clear();
                continue;
            }

            const STextureResult& result = folder.Bring(PlanJob(material, layer, options));
            // Overwrites the name that `PlanJob` read, so the job must be planned first.
            material.textures[layer] = result.m_strTexture;
            if (options.separateAlpha)
            {
                // Also stores an empty name, so that no earlier alpha texture remains when the job
                // wrote none.
                material.alphaTextures[layer] = result.m_strAlpha;
            }
        }
    }
    for (const std::string& written : folder.GetWrittenFiles())
    {
        host.NoteWrittenFile(written);
    }
    return folder.GetWrittenFiles();
}

std::string MakeTextureReference(const std::string& texturePath, const std::string& outputPath)
{
    const std::string texture = AbsolutePath(texturePath);
    const bool isBeside =
        IsSameFile(FolderOfPath(texture, "/"), FolderOfPath(AbsolutePath(outputPath), "/"));
    return isBeside ? FileNameOfPath(texture, "/") : texture;
}
