/*
 * Gives each input object a saved, disabled property that refers to itself.
 */
#include "scene/KivInputObject.h"

KivInput::KivInput()
{
    KivProperty* self = AddProperty("Reserved:This", KPT_INPUT_OBJECT, KPF_SAVED);
    self->SetEnabled(false);
    self->SetInputObject(this);
}
