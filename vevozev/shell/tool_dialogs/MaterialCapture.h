#pragma once

#include "assets/Material.h"

#include <QString>

#include <functional>

class CTreeWindow;

/// The three files of a material captured from a view, beside each other.
struct SMaterialCaptureFiles
{
    QString m_strColor;
    QString m_strNormal;
    QString m_strSpecular;
};

/// From the path that the user chose: "NAME.EXT", "NAME_Normal.EXT" and "NAME_Spec.EXT", with
/// "tga" where the path has no extension.
SMaterialCaptureFiles MaterialCaptureFiles(const QString& chosenPath);

/// A material in its default state named after the colour file, with the three files as its
/// diffuse, normal and specular layers.
SMaterial MakeCapturedMaterial(const SMaterialCaptureFiles& files);

/// Renders the four passes of a material from the window's view into the files, with the root
/// generator hidden while they are drawn, and gives the material that refers to them to
/// `handOver` before the root is shown as it was. The renders report their own failures; the
/// material is handed over whatever they did.
void CaptureMaterial(CTreeWindow& window, const QString& chosenPath,
                     const std::function<void(const SMaterial&)>& handOver);
