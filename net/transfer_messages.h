// Texts of the download and POST log lines and out messages, byte for byte.
// Wide texts are converted to code page 936 when logged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/transfer_limits.h"

namespace net {

std::wstring CurlSucceededText(std::wstring_view url);
std::wstring CancelledText(std::wstring_view url);
std::wstring SwitchToWinHttpText();
std::wstring CurlFromText(std::wstring_view path, std::wstring_view url);
std::wstring WinHttpFromText(std::wstring_view path, std::wstring_view url);
std::wstring WinHttpSucceededText(std::wstring_view url);
std::wstring SwitchToMonikerText();
std::wstring DirectoryFailedText(std::wstring_view path);
// An attempt that received nothing for net::kStallSeconds; transport is the
// function's name.
std::wstring StalledText(std::wstring_view transport, std::wstring_view url);
// An attempt ended by a rule of transfer_limits.h.
std::wstring TooSlowText(std::wstring_view transport, const RateFloor& floor, std::wstring_view url);
std::wstring BodyRefusedText(std::wstring_view transport, BodyVerdict verdict, std::uint64_t maxBytes,
                             std::wstring_view url);
// url is the one with the "?skq=" suffix.
std::wstring MonikerFailedText(std::wstring_view url, std::int32_t hresult);
// Also the curl message out argument.
std::wstring CurlFailedText(int curlCode, long httpStatus, int flag, std::wstring_view url);
std::wstring WinHttpFailedText(std::wstring_view url, std::uint32_t lastError, std::uint32_t httpStatus, int result,
                               int flag);

// The body bytes are never logged: senddata[] stays empty.
std::string PostFailedText(int attempt, std::string_view url, std::size_t bodySize, std::int32_t declaredLength,
                           int statusCode);
std::string PostGaveUpText(int attempt, std::string_view url, std::size_t bodySize, std::uint32_t lastError);

}  // namespace net
