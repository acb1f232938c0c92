// The `kosmara` command-line runner.
#include <cstdio>

int main() {
    std::puts("kosmara: the runner is not built yet");
    return 0;
}
