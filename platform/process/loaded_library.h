#pragma once
// A shared library opened when it is first needed (dlopen) rather than
// linked, so that a run that never uses it never maps it or the libraries
// it brings. Once opened it stays open for the rest of the run: what was
// found in it may be called until the program ends.

#include <string>

class LoadedLibrary {
 public:
  // Opens `name` (a soname such as "libncursesw.so.6"), every symbol bound
  // at once and none of them shared with later libraries. On failure it
  // holds nothing and problem() says why: "cannot load NAME: REASON".
  explicit LoadedLibrary(const std::string& name);

  bool loaded() const { return handle_ != nullptr; }
  const std::string& problem() const { return problem_; }

  // Sets `into` to the address of `symbol` in the library (a function or
  // a variable, as `Pointer` says); false, and `into` null, when the
  // library has none or is not loaded.
  template <typename Pointer>
  bool find(const char* symbol, Pointer& into) const {
    into = reinterpret_cast<Pointer>(address(symbol));
    return into != nullptr;
  }

 private:
  void* address(const char* symbol) const;

  void* handle_ = nullptr;
  std::string problem_;
};
