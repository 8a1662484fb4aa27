// sametable [part]: writes the table of results to stdout; `part` (grating, lens, conversions)
// writes one part alone.
#include <cstring>

#include "sametable.h"

int main(int argc, char** argv) {
    const char* part = argc > 1 ? argv[1] : "";
    const auto want = [&](const char* name) { return !*part || std::strcmp(part, name) == 0; };
    if (want("grating")) sametable::WriteGrating(stdout);
    if (want("lens")) sametable::WriteLens(stdout);
    if (want("conversions")) sametable::WriteConversions(stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
