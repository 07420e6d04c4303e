#include "shell/tools/RenameSelection.h"

#include "core/KivSysApp.h"
#include "generation/CollisionObject.h"
#include "generation/ForceObject.h"
#include "generation/Generator.h"
#include "model/TreeModel.h"

namespace
{

template <typename T>
void AppendSelected(const std::vector<T*>& objects, std::vector<KivBase*>& selected)
{
    for (T* object : objects)
    {
        if (object->IsSelected())
        {
            selected.push_back(object);
        }
    }
}

} // namespace

std::vector<KivBase*> CollectRenamable(const CTreeModel& model)
{
    std::vector<KivBase*> selected;
    AppendSelected(model.GetGenerators(), selected);
    AppendSelected(model.GetForces(), selected);
    AppendSelected(model.GetCollisionObjects(), selected);
    return selected;
}

int RenameSelection(CTreeModel& model, const std::string& name)
{
    if (name.empty())
    {
        return 0;
    }
    KivSysApp& app = KivSysApp::Get();
    const std::vector<KivBase*> objects = CollectRenamable(model);
    for (KivBase* object : objects)
    {
        app.AddUndoStep(object, "rename");
        object->SetName(name);
    }
    // Forces are listed by name on every generator that they act on.
    model.MarkForcesChanged();
    // The property bar's title and the editor's boxes show the names. The bar retitles itself only
    // for a new selection, so it is emptied first.
    app.ClearPropertyBar();
    app.SelectionChanged();
    app.RefreshGenerationEditor();
    app.RequestRedraw();
    return static_cast<int>(objects.size());
}
