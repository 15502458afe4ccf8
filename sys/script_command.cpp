#include "sys/script_command.h"

namespace sys {

std::wstring PostInstallScriptCommandLine(const std::wstring& interpreter, const std::wstring& script) {
  if (interpreter.empty() || script.empty()) return std::wstring();
  for (const std::wstring* text : {&interpreter, &script}) {
    if (text->find_first_of(L"%\"") != std::wstring::npos) return std::wstring();
  }
  return L"\"" + interpreter + L"\" /d /e:on /v:off /c \"\"" + script + L"\"\"";
}

}  // namespace sys
