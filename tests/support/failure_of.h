#pragma once
// The failure number a step raises (platform/process/failure.h), 0 when it
// succeeds: for tables of cases that expect one number each.

#include <functional>

#include "platform/process/failure.h"

inline int FailureOf(const std::function<void()>& step) {
  try {
    step();
    return 0;
  } catch (const Failure& failure) {
    return failure.number();
  }
}
