#pragma once

#include "assets/Assets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VectorMatchers.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/TriangleMesh.h"
#include "zone/ProxyNode.h"
#include "zone/ZoneNode.h"

#include <gmock/gmock.h>

/// A model in which to lay out zones and proxies without any chance in their settings.
class CZoneTest : public testing::Test, public CModelFixture
{
protected:
    CGenerator& AddPlain(const std::string& kind, CGenerator& parent, int count = 1);

    /// One zone that shows those triangles where they are.
    CGenerator& AddMeshZone(const std::vector<KivVec3>& corners);

    int AddMaterial(const std::string& name);
    static std::vector<KivVec3> ListPlaces(const CGenerator& generator);

    CTempFolder m_cFolder;
};

/// Level triangles of area 1, left of x = 2, and of area 3.
inline const std::vector<KivVec3> c_vTwoFields = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0},
                                                  {2, 0, 0}, {5, 0, 0}, {2, 2, 0}};

/// A level triangle, and right of x = 2 one that rises by 45 degrees from z = 4 to z = 6.
inline const std::vector<KivVec3> c_vFieldAndSlope = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0},
                                                      {2, 0, 4}, {4, 0, 6}, {2, 2, 4}};
