#pragma once

/// The kinds of properties and of the values they hold.
enum KivPropertyType : int
{
    KPT_UNINITIALIZED = 0,
    KPT_BOOLEAN = 2,
    KPT_INTEGER = 3,
    KPT_REAL = 4,
    KPT_STRING = 6,
    KPT_FILENAME = 7,
    KPT_FOLDER = 8,
    KPT_COLOR = 9,
    KPT_INTERPOLATED_COLOR = 10, ///< Only ever asked of `AddProperty`; the value is a colour.
    KPT_INPUT_OBJECT = 16,
    KPT_DISPLAY_OBJECT = 17,
    KPT_DISPLAY_SYSTEM = 18,
    KPT_MANIPULATOR_OBJECT = 19,
    KPT_CONTAINER_OBJECT = 20,
    KPT_CURVE = 22, ///< Only ever the declared kind of a property; the value is a real.
};

enum KivPropertyFlags : unsigned
{
    KPF_NONE = 0,
    KPF_SAVED = 1, ///< The property is written to documents.
};
