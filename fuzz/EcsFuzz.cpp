// Streams of entity operations (making, changing, destroying, retaining, collecting, walking)
// played on the entity framework and on a plain model of its rules side by side. Any
// difference, or an error the rules do not call for, is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/engine/ecs/ModelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        EcsModel::Check(data, size);
    } catch (const EcsModel::ModelMismatch& mismatch) {
        std::fprintf(stderr, "%s\n", mismatch.what());
        std::abort();
    }
    return 0;
}
