// The picker's memory must not grow with the directory: this test program
// counts the bytes held through operator new, and a picker over 10,000 long
// names must stay far below what keeping every name would cost.

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "picker_support.h"
#include "support/harness.h"
#include "support/replaced_operator_new.h"

namespace {

std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};

}  // namespace

void* TestAllocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (!block) throw std::bad_alloc();
  const long long live = liveBytes += static_cast<long long>(malloc_usable_size(block));
  long long peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return block;
}

void TestRelease(void* block) noexcept {
  if (!block) return;
  liveBytes -= static_cast<long long>(malloc_usable_size(block));
  std::free(block);
}

TEST(PickerMemory, TenThousandFilesShowTheFirstChunkInBoundedMemory) {
  Harness harness;
  TempDir dir;
  constexpr int kFiles = 10000;
  for (int i = 1; i <= kFiles; ++i) {
    char name[40];
    std::snprintf(name, sizeof name, "bulletin_number_%05d.txt", i);
    dir.write(name, "");
  }
  RecordingBackend backend;
  backend.shown.reserve(4);
  backend.frames.reserve(4);

  const long long before = liveBytes.load();
  peakBytes = before;
  const PickerRun run = RunPicker(backend, {.fileSpec = "*.TXT"}, {keys::Esc});
  const long long growth = peakBytes.load() - before;

  ASSERT_EQ(backend.shown.size(), 1u);
  const std::vector<std::string> names = ShownNames(backend.shown[0]);
  EXPECT_EQ(names.size(), 13u);
  for (const std::string& field : names) EXPECT_EQ(field.substr(0, 11) + "\xAF", "bulletin_nu\xAF");
  EXPECT_EQ(Bytes(backend.shown[0], 18, 21, 1), "\x19");
  EXPECT_EQ(run.entryName.size(), 25u);
  // Every name held at once would take some 600 KB here.
  EXPECT_LT(growth, 150 * 1024) << "peak growth " << growth << " bytes";
}
