// The output check's counterpart of common/ui_tr.h: uiTr() of a checker's source file makes a
// CheckText in the file's translation context, so the text can cross the pipe from the check's
// process.
#ifndef KORVEX_TR_CONTEXT
#error "define KORVEX_TR_CONTEXT before including app/output_check_tr.h"
#endif

#include "app/output_check_text.h"

namespace {
[[maybe_unused]] olm::repair::CheckText uiTr(const char* source)
{
    return olm::repair::CheckText::translated(KORVEX_TR_CONTEXT, source);
}
} // namespace
