/*
 * Times the record writer and reader on a 55-field line in memory and through a replaced file,
 * then the reader alone on megabytes of such lines and on one huge field. projectLine supplies the
 * fields, recordBytes repeats their formatted line up to a size, and readEveryField drains a
 * reader. Benchmarks that run over a range of sizes also hand the requested size to the library,
 * which fits the times to a linear cost.
 */
#include "core/records/RecordReader.h"
#include "core/records/RecordWriter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using moltrax::DateTime;
using moltrax::RecordReader;
using moltrax::RecordWriter;
using moltrax::Value;

// A project record of 55 fields: texts with commas, quotes and line breaks, a date, no-value fields and numbers.
std::vector<Value> projectLine()
{
    std::vector<Value> line;
    line.reserve(55);
    line.push_back(Value::text("2012"));
    line.push_back(Value::text("Harley-Davidson, Inc."));
    line.push_back(Value::text("Sportster \"Iron\" 883"));
    line.push_back(Value::dateTime(DateTime{2012, 8, 11, 14, 3, 27}));
    line.emplace_back();
    // The line's length ends the loop, not i: five fields stand already, so i runs from 0 to 49
    // and adds 17 numbers, 17 texts and 16 fields without a value. The numbers alternate between 0
    // and 1, as i = 0, 3, 6 gives 0, 1, 0.
    for (int i = 0; line.size() < 55; ++i) {
        if (i % 3 == 0)
            line.push_back(Value::number(i % 2));
        else if (i % 3 == 1)
            line.push_back(Value::text("Replaced the rear tire,\r\nbalanced and torqued to the book " + std::to_string(i)));
        else
            line.emplace_back();
    }
    return line;
}

// Whole lines only, so no record is cut: the result has at least the size asked for and exceeds it
// by less than one line. The reserve covers that excess, and appending never reallocates.
std::string recordBytes(std::size_t size)
{
    const auto line = RecordWriter::formatLine(projectLine());
    std::string bytes;
    bytes.reserve(size + line.size());
    while (bytes.size() < size)
        bytes += line;
    return bytes;
}

// Stops at the first readField that yields nothing. Each field passes through DoNotOptimize so
// that the compiler cannot drop the work of producing it.
std::size_t readEveryField(RecordReader &reader)
{
    std::size_t count = 0;
    while (auto field = reader.readField()) {
        benchmark::DoNotOptimize(*field);
        ++count;
    }
    return count;
}

// Owns a temporary folder for one benchmark. Declare it before whatever uses its files, so that it
// is destroyed, and the folder deleted, last.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "moltrax-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            folder = pattern;
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::filesystem::path operator/(const char *name) const { return folder / name; }

private:
    std::filesystem::path folder;
};

void BM_FormatAndReadLine55(benchmark::State &state)
{
    const auto line = projectLine();
    std::vector<Value> targets(55);
    for (auto _ : state) {
        // Formatting sits inside the loop on purpose: the figure covers both directions, while the
        // targets are reused between passes.
        auto reader = RecordReader::fromBytes(RecordWriter::formatLine(line));
        benchmark::DoNotOptimize(reader.readFields(targets));
    }
}
BENCHMARK(BM_FormatAndReadLine55);

// The whole save-then-open round trip as a window does it, with the temporary file, fsync and rename.
void BM_ReplaceAndReadFileLine55(benchmark::State &state)
{
    BenchFolder folder;
    const auto path = folder / "bench.mtx";
    const std::vector<std::vector<Value>> lines = {projectLine()};
    std::vector<Value> targets(55);
    for (auto _ : state) {
        if (!moltrax::replaceFile(path, lines)) {
            state.SkipWithError("cannot write the record file");
            break;
        }
        auto reader = RecordReader::open(path);
        benchmark::DoNotOptimize(reader->readFields(targets));
    }
}
BENCHMARK(BM_ReplaceAndReadFileLine55)->Unit(benchmark::kMicrosecond);

// Sizes that grow by 4x should take 4x the time: reading is linear.
void BM_ReadFromMemory(benchmark::State &state)
{
    const auto bytes = recordBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto reader = RecordReader::fromBytes(bytes);
        benchmark::DoNotOptimize(readEveryField(reader));
    }
    // Counts the real length, which is a little over the requested size; the complexity fit below
    // uses the requested one.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}
// Runs at 64 KiB, 256 KiB, 1 MiB and 4 MiB.
BENCHMARK(BM_ReadFromMemory)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity(benchmark::oN);

void BM_ReadFromDisk(benchmark::State &state)
{
    BenchFolder folder;
    const auto path = folder / "big.mtx";
    const auto bytes = recordBytes(4 << 20);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        state.SkipWithError("cannot create the record file");
        // The condition above fails for a missing file and for a short write alike, and only the
        // second leaves something to close.
        if (file != nullptr)
            std::fclose(file);
        return;
    }
    // Closing flushes what stdio still buffers; without it the reader could find the file's end
    // missing.
    std::fclose(file);
    for (auto _ : state) {
        auto reader = RecordReader::open(path);
        benchmark::DoNotOptimize(readEveryField(*reader));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFromDisk)->Unit(benchmark::kMillisecond);

// One field of the given size, full of doubled quotes and line breaks.
void BM_ReadHugeField(benchmark::State &state)
{
    std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    // Marks every 64th character, quotes and line breaks in turn: 0 is a quote, 64 a line break,
    // 128 a quote. A text of 65,536 characters gets 512 of each.
    for (std::size_t i = 0; i < text.size(); i += 64)
        text[i] = i % 128 == 0 ? '"' : '\n';
    const auto bytes = RecordWriter::formatLine(std::vector{Value::text(text)});
    for (auto _ : state) {
        auto reader = RecordReader::fromBytes(bytes);
        benchmark::DoNotOptimize(reader.readField());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadHugeField)->RangeMultiplier(4)->Range(64 << 10, 4 << 20)->Complexity(benchmark::oN);

} // namespace
