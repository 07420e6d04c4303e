#pragma once

#include <QGuiApplication>

/// Gives the whole application a cursor while it lives.
class COverrideCursor
{
public:
    explicit COverrideCursor(Qt::CursorShape shape) { QGuiApplication::setOverrideCursor(shape); }
    ~COverrideCursor() { QGuiApplication::restoreOverrideCursor(); }

    COverrideCursor(const COverrideCursor&) = delete;
    COverrideCursor& operator=(const COverrideCursor&) = delete;
};
