#include "support/guarded_bytes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

GuardedBytes::GuardedBytes(std::string_view bytes) : size_(bytes.size()) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const std::size_t readable = (bytes.size() + page - 1) / page * page;
  mapped_ = readable + page;
  void* const mapping = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) throw std::runtime_error("mmap failed");
  mapping_ = static_cast<char*>(mapping);
  if (::mprotect(mapping_ + readable, page, PROT_NONE) != 0) {
    ::munmap(mapping_, mapped_);
    throw std::runtime_error("mprotect failed");
  }
  char* const data = mapping_ + readable - bytes.size();
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  data_ = data;
}

GuardedBytes::~GuardedBytes() { ::munmap(mapping_, mapped_); }
