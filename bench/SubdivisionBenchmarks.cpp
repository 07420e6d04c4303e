// The refinement of a subdivision cage, which should take time in proportion to the quads made.

#include "subdivision/CageNode.h"
#include "subdivision/SubDivNode.h"
#include "tests/vevozev/support/ModelFixture.h"

#include <benchmark/benchmark.h>

namespace
{

/// A trunk with three joined limbs under one cage, refined `state.range(0)` times.
void RefineCage(benchmark::State& state)
{
    CModelFixture model;
    model.m_cModel.SetSubdivisionQuads(true);
    CGenerator& cage = CModelFixture::SetCount(model.Add("Cage", model.Tree()), 1);
    CGenerator& trunk = CModelFixture::SetCount(model.Add("SubDiv", cage), 1);
    CGenerator& limbs = CModelFixture::SetCount(model.Add("SubDiv", trunk), 3);
    CModelFixture::SetConstant(limbs, "Spine:Start angle", 0.5f);
    CModelFixture::SetConstant(limbs, "Branch:Relative radius", 0.4f);
    CModelFixture::Set(cage, "Subdivision:Level", static_cast<int>(state.range(0)));
    // Builds the branches and the cage once, so that the loop can repeat the refinement alone.
    model.Compute();

    auto& node = CModelFixture::Node<CCageNode>(cage);
    size_t quads = 0;
    for (auto _ : state)
    {
        node.Refine();
        // Starting again from zero leaves the count of one refinement, not the sum over all
        // iterations.
        quads = 0;
        for (const CGenerator* generator : {&trunk, &limbs})
        {
            for (CNode* branch : generator->GetNodes())
            {
                for (int part = 0; part < 2; ++part)
                {
                    // Four indices make a quad. One trunk and three limbs with two parts each mean
                    // eight skins to add up, which is little beside the refinement.
                    quads += branch->GetSubDivSkin(part)->GetQuadIndexCount() / 4;
                }
            }
        }
    }
    // The fit is made against the quads produced rather than the level, so linear time shows as a
    // good match with oN across the five levels.
    state.SetComplexityN(static_cast<int64_t>(quads));
    state.counters["quads"] = static_cast<double>(quads);
}
BENCHMARK(RefineCage)->DenseRange(1, 5)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

} // namespace
