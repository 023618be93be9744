// A library the programs must never load: the window test leaves it in the working
// folder it starts them from, where a library loaded by its bare name used to be
// looked for.
extern "C" __declspec(dllexport) int planted() {
    return 1;
}
