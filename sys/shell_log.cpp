/*
 * Converts the three parts separately and joins their bytes into one call of the narrow WriteLog.
 */
#include "sys/shell_log.h"

#include "sys/public_function.h"
#include "sys/text_codec.h"

namespace sys {

void LogPathLine(const wchar_t* before, const std::wstring& path, const wchar_t* after) {
  CPublicFunction::WriteLog(WideToGbk(before) + WideToThreadAcp(path) + WideToGbk(after));
}

}  // namespace sys
