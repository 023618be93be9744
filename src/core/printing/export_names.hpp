// The names under which a driver library may export one of its functions. A 32-bit
// stdcall library exports them plain when it was linked with a module-definition
// file, as "_name@N" from Microsoft's tools, and as "name@N" from GNU tools; N is the
// bytes its arguments take on the stack. Elsewhere only the plain name exists, and
// looking for the others costs nothing.
#pragma once

#include <string>
#include <vector>

// In the order they are tried: plain, "_name@N", "name@N".
std::vector<std::string> export_names(const char* name, int argument_bytes);
