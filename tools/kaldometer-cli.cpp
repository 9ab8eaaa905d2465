#include <cstdio>
#include <cstring>

// Headless access to the core. Each command group lives in its own file under tools/cli/.
int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::puts("Brug: kaldometer-cli KOMMANDO ...");
        return 0;
    }
    std::fputs("Brug: kaldometer-cli KOMMANDO ... (se --help)\n", stderr);
    return 2;
}
