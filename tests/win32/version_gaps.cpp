// A program that only carries version information (version_gaps.rc).
int main() {
    return 0;
}
