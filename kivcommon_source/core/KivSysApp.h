#pragma once

#include "core/KivGuid.h"
#include "core/KivPixels.h"
#include "core/KivPropertyType.h"

#include <optional>
#include <string>
#include <vector>

class KivBase;
class KivDisplaySystem;
class KivProperty;
class KivPropertyContainer;
struct SWindWizardAnswers;

enum class KivMouseButton
{
    Left = 0,
    Middle = 1,
    Right = 2,
    None = 4,
};

/// Which buttons and modifiers move the camera.
enum class KivControlScheme
{
    Default = 0,
    Maya = 1,
    Max = 2,
};

/// When the wind source is drawn.
enum class KivFanVisibility
{
    Always = 0,
    WhenWindIsOn = 1,
    Never = 2,
};

/// Where the user wants a change to go when a node's own edit would hide it.
enum class KivConflictAnswer
{
    Generator = 0,
    GeneratorClearingNodeEdit = 1,
    Node = 2,
    Cancel = 3,
};

/// Features whose absence is pointed out once for each document.
enum class KivWarning
{
    CameraFacingExport = 0,
    ProxyExport = 1,
    LevelsOfDetail = 2,
    Quads = 3,
};

/// All that the framework, the model and the viewport ask of the running application, and their
/// only way of reaching it.
///
/// The first one constructed is the application until it is destroyed. Every operation has a
/// neutral default, so that a model can be computed in a program with no user interface.
///
/// `CreateInstanceId`, `WriteMessage`, `RequestRedraw` and the queries are also called from worker
/// threads. A "request" is served at the application's next idle step.
class KivSysApp
{
public:
    KivSysApp();
    virtual ~KivSysApp();

    KivSysApp(const KivSysApp&) = delete;
    KivSysApp& operator=(const KivSysApp&) = delete;

    /// The registered application; while there is none, one that keeps all the defaults.
    static KivSysApp& Get();

    // Objects and messages

    virtual KivGuid CreateInstanceId() { return KivGuid::Generate(); }

    /// Adds a curve property to a generator; null for any other container.
    virtual KivProperty* CreateCurveProperty(KivPropertyContainer* container,
                                             const std::string& name, KivPropertyFlags flags);

    /// The sink of `KivPrintf`, whose header describes the markup. It must serialise its callers.
    virtual void WriteMessage(const std::string& /*text*/) {}

    /// Prints the warning unless the active document has had it; true when it has.
    virtual bool WarnOnce(KivWarning /*warning*/) { return false; }

    // The active document

    /// Null without a document window, and in batch mode.
    virtual KivDisplaySystem* GetActiveDisplaySystem() { return nullptr; }

    /// The objects that a camera's stored index refers to.
    virtual std::vector<KivBase*> GetObjectList() { return {}; }

    /// Call before changing `object`. `created` marks one that the change makes and undo deletes.
    virtual void AddUndoStep(KivBase* object, const std::string& label, bool created = false);

    /// Takes back the open undo step, as when the user cancels the compute that it caused.
    virtual void RevertCurrentAction() {}

    virtual bool IsLoadingFile() const { return false; }

    /// Loading, pasting, applying a template, undoing or redoing.
    virtual bool IsReadingDocument() const { return false; }

    /// Saving, copying or taking an undo snapshot.
    virtual bool IsWritingDocument() const { return false; }

    virtual bool IsApplyingUndo() const { return false; }
    virtual bool IsAutosaving() const { return false; }
    virtual bool IsExportingGrowthSequence() const { return false; }

    /// In batch mode, messages and requests to the user interface are ignored.
    virtual bool IsBatchMode() const { return false; }
    virtual void SetBatchMode(bool /*batch*/) {}

    /// Moves the timeline by a number of frames, within its range.
    virtual void StepTimeline(int /*frames*/) {}

    // Selection

    virtual void SelectionChanged() {}

    /// Selects or deselects every object, and then does what `SelectionChanged` does.
    virtual void SelectAll(bool /*select*/) {}

    /// Deselects every object, rebuilds the property bar and redraws.
    virtual void ClearSelection() {}

    /// Asks the user for a new name for the selected objects.
    virtual void RenameSelected() {}

    // The property bar and the other panes

    /// `rebuild` when the set of properties changed, and not just their values.
    virtual void RefreshPropertyBar(bool /*rebuild*/, bool /*now*/) {}

    /// Makes the bar let go of its objects at once; call before deleting any that it may show.
    virtual void ClearPropertyBar() {}

    virtual void ShowProperty(const std::string& /*name*/) {}

    /// Selects the document window itself, so that the bar shows its properties.
    virtual void ShowWindowProperties() {}

    virtual void RefreshMaterialPane() {}

    /// `invalidate` when the preview's geometry must be built anew.
    virtual void RefreshMeshPane(bool /*invalidate*/) {}

    virtual void RefreshTimeline() {}
    virtual void RefreshGenerationEditor() {}
    virtual void UpdateActions() {}
    virtual void UpdateToolbar() {}
    virtual void NotifyNodeChanged() {}
    virtual void NotifyColorSetDropped() {}
    virtual void NotifyAmbientOcclusionFinished() {}

    // Drawing

    /// Redraws the viewport.
    virtual void RequestRedraw() {}

    /// Gives the active view the focus, activates its window and makes its context current. The
    /// switch says whether finished frames are shown; views that draw work of their own into a
    /// framebuffer of their own never show it, so it changes nothing else.
    virtual void SetAutoPresent(bool /*on*/) {}

    /// Redraws the generation editor, and the viewport if asked.
    virtual void RequestRedrawAll(bool /*viewport*/) {}

    /// Redraws both, and brings the editor's buttons up to date.
    virtual void RequestRefresh() {}

    /// The viewport draws once more straight after the frame in progress.
    virtual void RequestDrawPass() {}

    /// The way in which the document window renders has changed.
    virtual void FlagTreeWindowUpdate() {}

    /// Ends, a moment from now, the reduced quality of an interactive edit.
    virtual void ScheduleDegradationRecovery() {}

    /// Makes the viewport's GL context current.
    virtual void MakeCurrent() {}
    virtual void PresentFrame() {}

    /// True while a tool borrows the model, when viewports must not paint.
    virtual bool IsPaintingSuspended() const { return false; }

    /// Icons, manipulators and guides stay out of screenshots.
    virtual bool IsRenderingScreenshot() const { return false; }

    /// Shows why the shaders did not load, with the compiler's log as `details`. When `fatal`, an
    /// application with windows then ends. By default both texts are printed.
    virtual void ReportShaderFailure(const std::string& message, const std::string& details,
                                     bool fatal);

    virtual bool UseVertexBuffers() const { return false; }

    /// Generic vertex attributes for shaders, rather than the fixed pipeline's arrays.
    virtual bool UseVertexAttributes() const { return true; }

    /// A buffer upload failed: `UseVertexBuffers` is false for the rest of the run.
    virtual void HighSpeedRenderingFailed(const std::string& /*reason*/) {}

    /// Sizes icons to suit the scene.
    virtual float GetSceneScale() const { return 1.0f; }

    // Preferences

    virtual bool IsBasicMode() const { return true; }
    virtual void ToggleBasicMode() {}

    /// The height of the scale figure.
    virtual float GetSizeIndicator() const { return 6.0f; }
    virtual int GetShadowSampleCount() const { return 1; }
    virtual bool GetGradientBackground() const { return false; }
    virtual bool GetWarnAboutNodeEditLosses() const { return true; }
    virtual bool GetHighlightSelectedGeneratorsNodes() const { return true; }
    virtual KivFanVisibility GetFanVisibility() const { return KivFanVisibility::Always; }
    virtual void SetFanVisibility(KivFanVisibility /*visibility*/) {}

    /// Parallel loops use every processor when this and the preference allow it, else one.
    virtual void SetMultithreading(bool /*allow*/) {}

    // Mouse and keyboard, as they are now

    virtual bool IsControlDown() const { return false; }
    virtual bool IsShiftDown() const { return false; }
    virtual bool IsAltDown() const { return false; }

    /// `key` is a printable character, in upper case.
    virtual bool IsKeyDown(char /*key*/) const { return false; }
    virtual bool IsMouseButtonDown(KivMouseButton /*button*/) const { return false; }

    /// Whether the user is dragging a value or a handle.
    virtual bool IsInteractiveEdit() const { return false; }

    virtual KivControlScheme GetControlScheme() const { return KivControlScheme::Default; }
    bool IsForeignControlScheme() const { return GetControlScheme() != KivControlScheme::Default; }
    bool IsMaxControlScheme() const { return GetControlScheme() == KivControlScheme::Max; }
    bool IsNavigationModifierDown() const;

    /// What the held buttons and keys mean under the scheme. With `orPlain`, the default scheme's
    /// buttons count in every scheme.
    virtual bool IsRotateGesture() const { return false; }
    virtual bool IsPanGesture(bool /*orPlain*/) const { return false; }
    virtual bool IsZoomGesture(bool /*orPlain*/) const { return false; }

    // Questions to the user

    virtual KivConflictAnswer ResolveNodeGeneratorConflict(const std::string& text,
                                                           const std::string& details);

    /// True to go on, which is the answer when the preference is not to ask.
    virtual bool ConfirmNodeEditLoss(int /*count*/) { return true; }

    /// A warning in rich text with the buttons Yes, the default, and No; true for Yes.
    virtual bool ConfirmWarning(const std::string& /*title*/, const std::string& /*text*/,
                                const std::string& /*question*/)
    {
        return false;
    }

    /// The answers come with a guessed role for each leaf generator. False when the user cancels.
    virtual bool AskWindWizard(SWindWizardAnswers& /*answers*/) { return false; }

    /// Pops up a menu at the pointer; the index of the chosen entry, or nothing.
    virtual std::optional<size_t> ChooseFromMenu(const std::vector<std::string>& entries);

    /// A path, or the empty text when the user cancels. The dialog starts at `start` (a file or a
    /// folder) when it names a folder, else where the last file of the same filter was chosen.
    virtual std::string AskOpenFileName(const std::string& title, const std::string& filter,
                                        const std::string& start = {});
    virtual std::string AskSaveFileName(const std::string& title, const std::string& filter,
                                        const std::string& defaultName);

    // Long operations

    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}

    /// False while another operation is showing its progress. Zero `steps` means an unknown number.
    virtual bool BeginProgress(const std::string& title, int steps, bool cancellable);

    /// False when the user has cancelled.
    virtual bool UpdateProgress(int /*step*/, const std::string& /*text*/) { return true; }
    virtual void EndProgress() {}

    /// Seconds since the program started.
    virtual double GetTime() const { return 0.0; }

    // Files and pictures

    /// The program's folder, without a closing separator; data lies in "/../app_data/".
    virtual std::string GetApplicationFolder() const { return {}; }

    /// Relative to the active model's folder, or else the program's.
    virtual std::string MakeRelativePath(const std::string& /*path*/) const { return {}; }

    /// The reverse. A path that starts with "*" loses the "*" and is otherwise kept.
    virtual std::string MakeAbsolutePath(const std::string& /*path*/) const { return {}; }

    /// Never overwrites.
    virtual bool CopyFile(const std::string& source, const std::string& destination);

    /// With `widen` the picture is stretched until a row is a multiple of 16 bytes long.
    virtual std::optional<KivPixels> LoadImage(const std::string& path, bool widen);

    /// Scales smoothly, whatever that does to the aspect ratio.
    virtual std::optional<KivPixels> ResizeImage(const KivPixels& pixels, int width, int height);

private:
    struct SUnregistered
    {
    };

    explicit KivSysApp(SUnregistered) {}
};
