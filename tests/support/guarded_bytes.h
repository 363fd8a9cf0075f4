#pragma once
// Bytes that end exactly where readable memory ends: a copy at the end of
// mapped pages that a page without any access follows, so that a read past
// the end faults at once in every build, not only under the sanitizer
// (whose red zones a wide load may jump over).

#include <cstddef>
#include <string_view>

class GuardedBytes {
 public:
  explicit GuardedBytes(std::string_view bytes);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  std::string_view view() const { return {data_, size_}; }

 private:
  char* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
};
