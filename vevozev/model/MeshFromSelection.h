#pragma once

#include <optional>
#include <string>

class CTreeModel;

struct SMeshAssetRequest
{
    std::string m_strName{};               ///< Of a new mesh.
    std::optional<int> m_iReplacedIndex{}; ///< In the library's list; none for a new mesh.
    int m_iReplacedLod = 0;
    int m_iOrientation = 0; ///< As `SMesh::Orient`.
    int m_iMirror = 0;      ///< As `SMesh::Flip`.
    bool m_bCollection = false;
};

/// Whether anything selected has geometry to make a mesh of; if not, says so to the user.
bool CheckSelectedGeometry(const CTreeModel& model);

/// Turns the selected geometry into a mesh asset. Returns its index, or -1 when there is none.
int CreateMeshAsset(CTreeModel& model, const SMeshAssetRequest& request);
