// Program entry. The application shell replaces this stand-in as it grows.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "/install") == 0 || std::strcmp(argv[i], "/uninstall") == 0) return 0;
  }
  std::puts("kartentisch");
  return 0;
}
