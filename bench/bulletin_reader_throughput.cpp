// How fast the bulletin reader hands out the lines of a text file: a plain
// ASCII text (the common case, read once), a UTF-8 text (its rest checked
// once from its first accent, then decoded) and a code page 437 text (found
// not to be UTF-8 at its first box character). Each text is about 32 MB of
// lines of 20 to 70 characters, read from a file in the temporary folder.
// The plain text is read once more with the scan of each buffer load in
// plain C++ instead of vector instructions.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "generator/bulletin_reader.h"
#include "platform/text/vector_instructions.h"

namespace {

constexpr long kLines = 700000;

// The text file for a kind of text, written once per run of the program.
std::string TextFile(const std::string& kind) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("bbs-reader-" + std::to_string(::getpid()) + "-" + kind))
          .string();
  if (std::filesystem::exists(path)) return path;
  std::ofstream out(path, std::ios::binary);
  std::string line;
  for (long i = 0; i < kLines; ++i) {
    line = "Line " + std::to_string(i) + " of the bulletin: news for the callers of the board";
    line.resize(20 + static_cast<std::size_t>(i % 50), '.');
    if (kind == "utf8" && i % 10 == 0) line += " caf\xC3\xA9 \xE2\x95\x90";
    if (kind == "cp437" && i % 10 == 0) line += " caf\x82 \xCD";
    out << line << "\r\n";
  }
  return path;
}

void ReadAll(benchmark::State& state, const std::string& kind) {
  const std::string path = TextFile(kind);
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    BulletinReader reader(path);
    std::string_view line;
    std::size_t characters = 0;
    while (reader.ReadTextLine(line)) characters += line.size();
    benchmark::DoNotOptimize(characters);
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReadAsciiText(benchmark::State& state) { ReadAll(state, "ascii"); }
void BM_ReadUtf8Text(benchmark::State& state) { ReadAll(state, "utf8"); }
void BM_ReadCp437Text(benchmark::State& state) { ReadAll(state, "cp437"); }
void BM_ReadAsciiTextWithoutVectors(benchmark::State& state) {
  VectorLevelOverride level(VectorLevel::Scalar);
  ReadAll(state, "ascii");
}

BENCHMARK(BM_ReadAsciiText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUtf8Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCp437Text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAsciiTextWithoutVectors)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char* kind : {"ascii", "utf8", "cp437"}) {
    std::filesystem::remove(std::filesystem::temp_directory_path() /
                            ("bbs-reader-" + std::to_string(::getpid()) + "-" + kind));
  }
  return 0;
}
