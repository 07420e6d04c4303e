/*
 * Drives a real tree model without a window: the fixture adds generators by kind, sets their
 * properties and computes the model, while the application object passes undo steps and selection
 * on to that model. A generator is created from a template, linked under its parent and then
 * updated. Property changes also end in an update, but new geometry comes only with a compute. The
 * application reaches the model through a plain pointer, which is set only while the fixture
 * lives.
 */
#include "tests/vevozev/support/ModelFixture.h"

#include "nodes/ObjectManager.h"

#include <omp.h>
#include <stdexcept>

CModelApp::CModelApp()
{
    // A constant seed source lets every run grow the same trees.
    CGenerator::SetSeedSource(1);
    m_fnCreateCurveProperty = [](KivPropertyContainer* container, const std::string& name)
    { return CreateGeneratorCurveProperty(container, name, KPF_SAVED); };
}

void CModelApp::AddUndoStep(KivBase* object, const std::string& label, bool created)
{
    CTestApp::AddUndoStep(object, label, created);
    // The pointer is null until the fixture's constructor body runs and again once its destructor
    // has, so both overrides have to work without a model.
    if (m_pModel)
    {
        m_pModel->SetRevertibleStep(true);
    }
}

void CModelApp::SelectAll(bool select)
{
    CTestApp::SelectAll(select);
    if (m_pModel)
    {
        m_pModel->SetAllSelected(select, true);
    }
}

CModelFixture::CModelFixture()
{
    m_cApp.m_pModel = &m_cModel;
}

CModelFixture::~CModelFixture()
{
    // Members go in reverse order after this body: the model first, then the test templates, then
    // the application. Clearing the pointer here keeps the application from calling into a model
    // that is being destroyed.
    m_cApp.m_pModel = nullptr;
}

CGenerator& CModelFixture::Add(const std::string& kind, CGenerator& parent)
{
    CNode* const nodeTemplate = m_cModel.FindNodeTemplate(kind);
    if (!nodeTemplate)
    {
        throw std::invalid_argument("No kind of node is called " + kind);
    }
    return AddWithTemplate(*nodeTemplate, parent);
}

CGenerator& CModelFixture::AddWithTemplate(CNode& nodeTemplate, CGenerator& parent)
{
    CGenerator& generator = *CreateGenerator(&m_cModel, &nodeTemplate);
    CreateLink(&m_cModel, &parent, &generator);
    generator.UpdateIfPending();
    return generator;
}

CGenerator& CModelFixture::SetCount(CGenerator& generator, int count)
{
    // The number below counts only in absolute mode, so the mode is set along with it.
    Set(generator, "Generation:Mode", static_cast<int>(EGenerationMode::Absolute));
    SetConstant(generator, "Generation:Absolute:Number", static_cast<float>(count));
    return generator;
}

KivProperty& CModelFixture::Property(const KivPropertyContainer& object, const std::string& name)
{
    KivProperty* const property = object.FindProperty(name);
    if (!property)
    {
        throw std::invalid_argument(object.GetName() + " has no property " + name);
    }
    return *property;
}

CSplineProperty& CModelFixture::Curve(const KivPropertyContainer& object, const std::string& name)
{
    return dynamic_cast<CSplineProperty&>(Property(object, name));
}

void CModelFixture::Set(KivPropertyContainer& object, const std::string& name,
                        const KivVariant& value)
{
    KivProperty& property = Property(object, name);
    // The curve test comes first because a curve takes its number through its own SetValue. Other
    // reals go through SetReal, and the remaining types take the variant as it is.
    if (auto* const curve = dynamic_cast<CSplineProperty*>(&property))
    {
        curve->SetValue(value.GetReal());
    }
    else if (property.GetType() == KPT_REAL)
    {
        property.SetReal(value.GetReal());
    }
    else
    {
        property.SetValue(value);
    }
    object.UpdateIfPending();
}

void CModelFixture::SetConstant(KivPropertyContainer& object, const std::string& name, float value)
{
    CSplineProperty& curve = Curve(object, name);
    curve.SetValue(value);
    curve.SetVariance(0.0f);
    // Not every curve property has a parent or a profile curve, so the features are asked before
    // either is replaced.
    if (curve.GetFeatures().m_bHasParentCurve)
    {
        curve.SetParentSpline(KivCurvePreset::Max);
    }
    if (curve.GetFeatures().m_bHasProfileCurve)
    {
        curve.SetProfileSpline(KivCurvePreset::Max);
    }
    object.UpdateIfPending();
}

void CModelFixture::RemoveVariances(CGenerator& generator)
{
    for (KivProperty* property : generator.GetProperties())
    {
        if (auto* const curve = dynamic_cast<CSplineProperty*>(property))
        {
            curve->SetVariance(0.0f);
        }
    }
    generator.UpdateIfPending();
}

bool CModelFixture::Compute()
{
    const bool finished = m_cModel.Compute();
    m_cModel.OnIdle(false);
    return finished;
}

void CModelFixture::Settle()
{
    Compute();
    Compute();
}

CThreadCount::CThreadCount(int threads) : m_iPrevious(omp_get_max_threads())
{
    // The setting outlasts this object unless it is put back, so the destructor restores the count
    // read before the change.
    omp_set_num_threads(threads);
}

CThreadCount::~CThreadCount()
{
    omp_set_num_threads(m_iPrevious);
}
