// Growth, seasons and wind: all about a model that changes with time.

#include "core/KivSysApp.h"
#include "generation/Generator.h"
#include "model/ModelHost.h"
#include "model/TreeModel.h"
#include "nodes/SplineProperty.h"
#include "nodes/StartNode.h"
#include "wind/Fan.h"
#include "wind/WindState.h"
#include "xml/KivXMLInterface.h"

namespace
{

constexpr float c_fShownRatePerRate = 10.0f;

constexpr const char* c_szGrowthWizardText =
    "Some modeling features are unavailable or unstable during growth.  These features and the "
    "actions that will be taken are listed below.<br/><br/>"
    "<b>Bifurcation:</b><br/>Will be disabled.<br/><br/>"
    "<b>Branch Weld Style:</b><br/>Will be set to 'Growth friendly'.<br/><br/>"
    "<b>Alignment (spine, leaf, and generation):</b><br/>"
    "May cause artifacts, will be disabled.<br/><br/>"
    "<b>Jaggedness:</b><br/>Will be disabled.<br/><br/>"
    "<b>LOD:</b><br/>Highest LODs will be set to keep all geometry.<br/><br/>"
    "<b>Segments:</b><br/>"
    "Optimization will be disabled and radial segment profiles will be set to 'max'.<br/><br/>"
    "<b>Radius style:</b><br/>Will be set to 'relative'.<br/><br/>"
    "<b>V Tex coord tiling:</b><br/>Profile curves will be set to 'max'.<br/><br/>"
    "<b>Leaf Collision:</b><br/>Will be disabled.<br/><br/>";

constexpr const char* c_szGrowthWizardQuestion =
    "These actions may significantly change the model (you can address each of these issues "
    "manually if you choose not to proceed).\n\nProceed with changes?";

// The curve belongs to the model's properties as well; the timeline record just keeps the pointer.
CSplineProperty* AddTimelineCurve(CTreeModel& model, const std::string& name, KivCurvePreset preset)
{
    CSplineProperty* const curve = AddSplineProperty(model, name, {.m_bHasProfileCurve = true});
    curve->SetProfileSpline(preset);
    return curve;
}

// The curve is read at the current frame's share of the timeline: frame 30 of 120 gives 0.25. An
// end frame of 0 reads the start of the curve instead of dividing by zero.
float EvaluateAtCurrentFrame(const CSplineProperty& curve, const STimelineData& timeline)
{
    const auto frame = static_cast<float>(timeline.m_uiCurrentFrame);
    const auto end = static_cast<float>(timeline.m_uiEndFrame);
    return curve.Evaluate(end > 0.0f ? frame / end : 0.0f, nullptr, true);
}

// Parent undoes BeginChild, so that whatever is written next lands beside this curve and not
// inside it.
void WriteCurve(KivXMLInterface& xml, const char* name, const CSplineProperty& curve)
{
    xml.BeginChild(name);
    curve.WriteXml(xml);
    xml.Parent();
}

// A file without this child leaves the curve as it is. Parent belongs inside the condition, as
// there is no step down to undo when the child is not found.
void ReadCurve(KivXMLInterface& xml, const char* name, CSplineProperty& curve)
{
    if (xml.FindChild(name))
    {
        curve.ReadXml(xml);
        xml.Parent();
    }
}

} // namespace

// Has to run before the timeline is evaluated, updated, saved or loaded, since those methods use
// the curves without a null check.
void CTreeModel::CreateTimelineCurves()
{
    m_sTimelineData.m_pGrowthSpline =
        AddTimelineCurve(*this, "Growth", KivCurvePreset::LinearGrowth);
    m_sTimelineData.m_pSeasonSpline = AddTimelineCurve(*this, "Season", KivCurvePreset::SCurve);
}

void CTreeModel::SetTimelineData(const STimelineData& data)
{
    // The curves stay this model's, wherever the record came from.
    STimelineData timeline = data;
    timeline.m_pGrowthSpline = m_sTimelineData.m_pGrowthSpline;
    timeline.m_pSeasonSpline = m_sTimelineData.m_pSeasonSpline;
    // The rate is derived from the value shown to the user, whatever rate the record carries: a
    // shown 5 becomes 0.5.
    timeline.m_fBranchRate = data.m_fBranchRateGUI / c_fShownRatePerRate;
    m_sTimelineData = timeline;
    InvalidateTree();
}

// Growth outranks the season and dirties the tree from its root. The season alone touches just the
// generators of leaf nodes, and then has to request the computation itself. A redraw is requested
// even with both off.
void CTreeModel::SetCurrentFrame(uint32_t frame)
{
    m_sTimelineData.m_uiCurrentFrame = frame;
    if (m_sTimelineData.m_bGrowth)
    {
        MarkRootDirty();
    }
    else if (m_sTimelineData.m_bSeason)
    {
        for (CGenerator* generator : GetGenerators())
        {
            if (generator->GetTemplate()->IsLeafNode())
            {
                generator->MarkNodesDirty();
            }
        }
        RequestCompute();
    }
    KivSysApp::Get().RequestRedraw();
}

// Turns the curve's value back into a frame, with 0.5 added so that cutting the decimals rounds:
// an end frame of 100 and a value of 0.256 give 26. With growth off, the last growth frame stays.
void CTreeModel::UpdateGrowthFrame()
{
    STimelineData& timeline = m_sTimelineData;
    if (timeline.m_bGrowth)
    {
        const float grown = EvaluateAtCurrentFrame(*timeline.m_pGrowthSpline, timeline);
        timeline.m_uiGrowthFrame =
            SaturateToInt<uint32_t>(static_cast<float>(timeline.m_uiEndFrame) * grown + 0.5f);
    }
}

// Unlike the growth frame, this value falls back to 0 when its feature is off.
void CTreeModel::UpdateSeasonValue()
{
    STimelineData& timeline = m_sTimelineData;
    timeline.m_fSeasonValue =
        timeline.m_bSeason ? EvaluateAtCurrentFrame(*timeline.m_pSeasonSpline, timeline) : 0.0f;
}

// A changed growth curve invalidates the tree, while a changed season curve only needs a redraw.
// With both on, the season curve is looked at only if the growth curve has not changed.
void CTreeModel::OnUpdate()
{
    const STimelineData& timeline = m_sTimelineData;
    if (timeline.m_bGrowth && timeline.m_pGrowthSpline->IsChanged())
    {
        InvalidateTree();
    }
    else if (timeline.m_bSeason && timeline.m_pSeasonSpline->IsChanged())
    {
        KivSysApp::Get().RequestRedraw();
    }
}

// The strings are the file format: ReadXml looks for the same ones, so changing one here loses
// that value on loading. The growth frame and the season value are not written, being derived from
// the curves.
void CTreeModel::WriteXml(KivXMLInterface& xml)
{
    const STimelineData& timeline = m_sTimelineData;
    xml.WriteBool("m_sTimelineData.m_bGrowth", timeline.m_bGrowth);
    xml.WriteFloat("m_sTimelineData.m_fBranchRate", timeline.m_fBranchRate);
    xml.WriteFloat("m_sTimelineData.m_fLeafRate", timeline.m_fLeafRate);
    xml.WriteFloat("m_sTimelineData.m_fBranchRateGUI", timeline.m_fBranchRateGUI);
    xml.WriteFloat("m_sTimelineData.m_fLeafRateGUI", timeline.m_fLeafRateGUI);
    xml.WriteInt("m_sTimelineData.m_uiEndFrame", static_cast<int>(timeline.m_uiEndFrame));
    xml.WriteInt("m_sTimelineData.m_uiCurrentFrame", static_cast<int>(timeline.m_uiCurrentFrame));
    xml.WriteBool("m_sTimelineData.m_bSeason", timeline.m_bSeason);
    WriteCurve(xml, "GrowthCurve", *timeline.m_pGrowthSpline);
    WriteCurve(xml, "SeasonCurve", *timeline.m_pSeasonSpline);
}

// Each value is read with the current one as its fallback, so a key that an older file lacks
// changes nothing. The rates and their shown counterparts are taken as stored, without the
// conversion in SetTimelineData. Frames pass through int here as they do in WriteXml.
void CTreeModel::ReadXml(KivXMLInterface& xml)
{
    const auto readRate = [&xml](const char* name, float& rate)
    { rate = xml.ReadFloat(name, rate); };
    const auto readFrame = [&xml](const char* name, uint32_t& frame)
    { frame = static_cast<uint32_t>(xml.ReadInt(name, static_cast<int>(frame))); };

    STimelineData& timeline = m_sTimelineData;
    timeline.m_bGrowth = xml.ReadBool("m_sTimelineData.m_bGrowth", timeline.m_bGrowth);
    readRate("m_sTimelineData.m_fBranchRate", timeline.m_fBranchRate);
    readRate("m_sTimelineData.m_fLeafRate", timeline.m_fLeafRate);
    readRate("m_sTimelineData.m_fBranchRateGUI", timeline.m_fBranchRateGUI);
    readRate("m_sTimelineData.m_fLeafRateGUI", timeline.m_fLeafRateGUI);
    readFrame("m_sTimelineData.m_uiEndFrame", timeline.m_uiEndFrame);
    readFrame("m_sTimelineData.m_uiCurrentFrame", timeline.m_uiCurrentFrame);
    timeline.m_bSeason = xml.ReadBool("m_sTimelineData.m_bSeason", timeline.m_bSeason);
    ReadCurve(xml, "GrowthCurve", *timeline.m_pGrowthSpline);
    ReadCurve(xml, "SeasonCurve", *timeline.m_pSeasonSpline);
}

void CTreeModel::RunGrowthWizard()
{
    KivSysApp& app = KivSysApp::Get();
    // Declining leaves the model untouched and unmodified.
    if (!app.ConfirmWarning("Growth Wizard", c_szGrowthWizardText, c_szGrowthWizardQuestion))
    {
        return;
    }

    // The fixes are not undone as one step; the generators' own updates regenerate what they touch.
    std::ranges::for_each(GetGenerators(), &CGenerator::ResetGrowth);
    GetHost().MarkModified();
}

// The fan may be missing, which counts as no wind.
bool CTreeModel::IsWindOn() const
{
    return !m_bWindSuppressed && m_pFan && m_pFan->IsWindEnabled();
}

void CTreeModel::ResetWindProperties()
{
    if (m_pRootNode)
    {
        std::ranges::for_each(GetGenerators(), &CGenerator::ResetWind);
        // Follows the resets, so that the refreshed values are the new ones.
        m_pRootNode->RefreshPropertyValues();
    }
    KivSysApp::Get().RefreshPropertyBar(false, false);
}

// The anchor is the mean of the trunks' origins: two trunks at x = 0 and x = 4 put it at 2.
// Without any, the divisor is held at 1, and a longest length of 0 is replaced by 1 so that the
// wind state never gets a zero length.
void CTreeModel::UpdateWindAnchor()
{
    SOriginSum trunks;
    if (m_pRootNode)
    {
        m_pRootNode->AddOrigin(trunks);
    }
    m_pWindState->SetAnchor(trunks.m_vecSum / static_cast<float>(std::max(trunks.m_iCount, 1)));
    m_pWindState->SetMaxLevel1Length(trunks.m_fLongest != 0.0f ? trunks.m_fLongest : 1.0f);
    m_bWindAnchorPending = false;
}

// The whole record is replaced, so fields not named here return to their defaults. Start and
// current time both begin at the wind's present time, not at 0, so the sequence carries on from
// the motion on show.
void CTreeModel::BeginSequenceRender()
{
    const float now = m_pWindState->GetTime();
    m_sSequence = {.m_bRendering = true, .m_bSilent = true, .m_fStartTime = now, .m_fTime = now};
}

// Only the flags are cleared; the start and current times stay readable until the next sequence
// begins.
void CTreeModel::EndSequenceRender()
{
    m_sSequence.m_bRendering = false;
    m_sSequence.m_bSilent = false;
}
