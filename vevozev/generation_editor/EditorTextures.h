/*
 * Holds one texture for each picture the editor loads. LoadTextures fills them from a table that
 * pairs member and file name, and the drawing methods bind them before their quads. A picture
 * added here needs a row in that table too.
 */
#pragma once

#include "generation_editor/GenerationEditor.h"

/// The editor's pictures, loaded from the application's data folder.
struct CGenerationEditor::STextures
{
    KivTexture m_cGround;
    KivTexture m_cShadow;
    KivTexture m_cRing;
    KivTexture m_cLink;
    KivTexture m_cForceIndicator;
    KivTexture m_cNodeIndicator;
    KivTexture m_cArrow;
    KivTexture m_cHandDrawn;
    KivTexture m_cTarget;
    KivTexture m_cNotHandDrawnSource;
    KivTexture m_cHidden;
    KivTexture m_cDrop;
    KivTexture m_cGroupTop;
    KivTexture m_cGroupBottom;
    KivTexture m_cGroupTopSelected;
    KivTexture m_cGroupBottomSelected;
    KivTexture m_cMeshForce;
    KivTexture m_cMeshForceHover;
    KivTexture m_cForce;
    KivTexture m_cForceHover;
    KivTexture m_cCollision;
    KivTexture m_cCollisionHover;
    KivTexture m_cCrosshair;
    KivTexture m_cRowSelected;
};
