// Where the run identifier comes from on Windows: a new GUID, or the
// system's random bytes when no GUID can be made. The sources are parameters
// so a test can make them fail.
#pragma once

#include <windows.h>

#include <string>

using GuidSource = HRESULT(WINAPI*)(GUID*);
using RandomSource = BOOLEAN(WINAPI*)(PVOID, ULONG);

// 32 lower-case hex characters, never all zero: from makeGuid; when that
// fails, logged, from 16 bytes of random; when that fails too, logged, from
// the clock and the performance counter.
std::string MakeRunId(GuidSource makeGuid, RandomSource random);
