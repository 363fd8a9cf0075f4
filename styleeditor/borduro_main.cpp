#include <cstdio>

int main() {
  std::fputs("borduro: not built yet\n", stderr);
  return 2;
}
