#pragma once

#include "nodes/ObjectManager.h"
#include "tests/vevozev/support/ModelFixture.h"
#include "tests/vevozev/support/StickNode.h"

#include <gtest/gtest.h>

/// A computed model of one trunk with three limbs, each of which has two twigs.
class StickTree : public CModelFixture, public testing::Test
{
protected:
    StickTree()
    {
        m_cModel.SetNodeEditing(true);
        Settle();
    }

    CGenerator* AddSticks(CGenerator* parent, int count)
    {
        CGenerator* generator = &Add<CStickNode>(*parent);
        SetFrequency(generator, count);
        return generator;
    }

    static void SetFrequency(CGenerator* generator, int count)
    {
        Set(*generator, "Generation:Frequency", count);
    }

    static CStickNode& Stick(const CGenerator* generator, int index)
    {
        return Node<CStickNode>(*generator, index);
    }

    /// A property of the node, as the user gets at it.
    static KivProperty& Edit(CNode& node, const char* name)
    {
        node.SetSelected(true);
        return Property(node, name);
    }

    static void Press(const KivPropertyContainer& owner, const char* name)
    {
        KivProperty& button = Property(owner, name);
        button.SetBool(!button.GetBool());
    }

    CGenerator* const m_pTrunks = AddSticks(&Tree(), 1);
    CGenerator* const m_pLimbs = AddSticks(m_pTrunks, 3);
    CGenerator* const m_pTwigs = AddSticks(m_pLimbs, 2);
};
