#pragma once
// The journals this process holds, by path: a second writer of the same
// folder in one process would wait for itself, so that is refused instead.
// One record per process; a forked child starts with none of its parent's
// (reset() runs in the child of every fork).

#include <set>
#include <string>

class HeldJournals {
 public:
  static HeldJournals& OfThisProcess();

  bool holds(const std::string& path) const { return paths_.count(path) != 0; }
  void take(const std::string& path) { paths_.insert(path); }
  void giveUp(const std::string& path) { paths_.erase(path); }
  // Holds none.
  void reset() { paths_.clear(); }

 private:
  HeldJournals();
  std::set<std::string> paths_;
};
