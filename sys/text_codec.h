#pragma once

#include <string>

// UTF-16 to code page 936 (GBK); null gives "". Characters GBK lacks become
// its default character.
std::string WideToGbk(const wchar_t* text);
