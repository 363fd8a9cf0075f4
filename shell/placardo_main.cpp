#include <cstdio>

int main() {
  std::fputs("placardo: not built yet\n", stderr);
  return 2;
}
