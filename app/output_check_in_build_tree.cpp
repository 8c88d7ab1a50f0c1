// Linked into the build tree's test and benchmark programs alone: they live away from the check
// program, so they name where the build put it. The program itself finds its own beside it.

#include "app/output_check_process.h"

namespace {

[[maybe_unused]] const bool named = [] {
    olm::repair::setBuiltOutputCheckProgram(QStringLiteral(KORVEX_OUTPUT_CHECK_BUILT_AT));
    return true;
}();

} // namespace
