// The floor for one command-line send: a program that does nothing but the send
// cycle's 100 ms pause, with only the C library loaded (see CMakeLists.txt), the least
// any program that pauses pays for its start.
#include <time.h>

int main() {
    const timespec pause{0, 100'000'000};
    return nanosleep(&pause, nullptr);
}
