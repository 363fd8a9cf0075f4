/*
 * Tells a shortage of resources apart from other system errors.
 */
#include "platform/process/memory_shortage.h"

bool IsThreadShortage(const std::system_error& error) {
  return error.code() == std::errc::resource_unavailable_try_again ||
         error.code() == std::errc::not_enough_memory;
}
