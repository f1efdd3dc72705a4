// The table of every target, apart from the support code so that a fuzzer
// links only its own target.
#include "FuzzTargets.h"

namespace vantorfuzz {

std::span<const Target> AllTargets()
{
    static const Target targets[] = {
        {"renderer", FuzzRenderer}, {"tokenizer", FuzzTokenizer}, {"css", FuzzCss},
        {"ftplisting", FuzzFtpListing}, {"bvx", FuzzBvx}, {"palette", FuzzPalette},
        {"compound", FuzzCompound}, {"ini", FuzzIni}, {"tagtext", FuzzTagText},
        {"paths", FuzzPaths},
    };
    return targets;
}

} // namespace vantorfuzz
