#pragma once

/// Layout figures that every toolbox writes before it lays out or paints, and the rows read. Only
/// the GUI thread touches them.
inline constexpr int g_iToolboxRowHeight = 20;
inline constexpr int g_iToolboxShadowHeight = 20;

inline int g_iToolboxIndent = 10;    ///< Pixels per nesting level.
inline int g_iToolboxLabelWidth = 0; ///< Where the value column starts, less 5.
inline int g_iToolboxMaxIndent = 0;  ///< Of the deepest row.
inline int g_iToolboxValueMargin = 75;

/// Curve rows show and edit the variance in place of the value.
inline bool g_bVarianceMode = false;
