#include <cstdio>

// Until the application object exists, the program only reports that it has nothing to run.
int main(int argc, char** argv) {
    std::printf("orvex: %s: no application object yet\n", argc > 1 ? argv[1] : "(no samples)");
    return 0;
}
