/*
 * Times the basic services that the rest builds on: number formatting, property lookup, object
 * construction and XML files. The number and document benchmarks share the same random coordinates
 * and the same text column made from them.
 */
#include "core/KivNumberText.h"
#include "core/KivPrint.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestContainer.h"
#include "xml/KivMasterXMLInterface.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{

std::vector<float> Coordinates(size_t count)
{
    // The default seed makes the values the same in every run, so that timings can be compared.
    std::mt19937 random;
    std::normal_distribution<float> coordinate(0.0f, 5.0f);
    std::vector<float> values(count);
    std::ranges::generate(values, [&] { return coordinate(random); });
    return values;
}

std::string Column(const std::vector<float>& values)
{
    std::string text;
    for (const float value : values)
    {
        AppendGcvt(text, value);
        text += ' ';
    }
    return text;
}

void FormatRawNumbers(benchmark::State& state)
{
    const std::vector<float> values = Coordinates(100000);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Column(values));
    }
    state.SetItemsProcessed(state.iterations() * std::ssize(values));
}
BENCHMARK(FormatRawNumbers)->Unit(benchmark::kMillisecond);

void FindAndReadProperty(benchmark::State& state)
{
    CTestContainer generator;
    for (int i = 0; i < 400; ++i)
    {
        // The names share a long prefix and differ only at the end, and the loop below asks for
        // the one added last.
        generator.AddProperty(KivFormat("Branch:Welding:Setting %d", i), KPT_REAL, KPF_SAVED);
    }
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(generator.FindProperty("Branch:Welding:Setting 399")->GetReal());
    }
}
BENCHMARK(FindAndReadProperty);

void MakeObject(benchmark::State& state)
{
    for (auto _ : state)
    {
        CTestContainer object;
        benchmark::DoNotOptimize(object);
    }
    // This is the size of the property container type itself, without any memory it allocates.
    state.counters["bytes"] = sizeof(KivPropertyContainer);
}
BENCHMARK(MakeObject);

/// Builds, saves and loads about 200 MB, the raw file of a large tree.
void RoundTripRawDocument(benchmark::State& state)
{
    constexpr int columnCount = 20000;
    // A column holds 1,000 numbers and is written 20,000 times, which makes 20 million numbers in
    // the document.
    const std::string column = Column(Coordinates(1000));
    const CTempFolder folder;
    for (auto _ : state)
    {
        KivMasterXMLInterface xml;
        xml.New("Raw");
        for (int i = 0; i < columnCount; ++i)
        {
            xml.WriteString("Column", column);
        }
        // Loading is tried only after a successful save, so the error reported belongs to the step
        // that failed.
        if (!xml.Save(folder.Path("raw.xml"), false) || !xml.Load(folder.Path("raw.xml")))
        {
            state.SkipWithError(xml.GetError().c_str());
        }
    }
    // The text is counted once for each iteration, although it is both saved and loaded in that
    // time.
    state.SetBytesProcessed(state.iterations() * columnCount * std::ssize(column));
}
BENCHMARK(RoundTripRawDocument)->Unit(benchmark::kMillisecond);

} // namespace
