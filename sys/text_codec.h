#pragma once

#include <string>

// UTF-16 to code page 936 (GBK); null gives "". Characters GBK lacks become
// its default character.
std::string WideToGbk(const wchar_t* text);
// Code page 936 to UTF-16, whatever the system's code page: an update.cfg
// without a byte-order mark as the installer's users' machines read it.
std::wstring GbkToWide(const std::string& text);
// UTF-16 to the calling thread's ANSI code page: paths inside log lines and
// texts handed to ANSI functions.
std::string WideToThreadAcp(const std::wstring& text);
// Text in the system ANSI code page to UTF-16.
std::wstring AcpToWide(const std::string& text);
// Whole texts, NUL characters included, to and from a code page (CP_ACP,
// CP_UTF8, ...): what the profile functions do with an INI file's bytes.
std::string WideToCodePage(unsigned int codePage, const std::wstring& text);
std::wstring CodePageToWide(unsigned int codePage, const std::string& text);
