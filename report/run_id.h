// The run identifier of the install report: a GUID as 32 lower-case hex
// characters, and the decoding of such text back into bytes.
#pragma once

#include <cstdint>
#include <string>

#include "report/jce_writer.h"

// The parts of a GUID, as the system hands them out.
struct RunIdGuid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
};

// data1, data2, data3 big-endian, then data4: "00112233445566778899aabbccddeeff".
std::string FormatRunId(const RunIdGuid& guid);

// A random (version 4) GUID from 16 random bytes, in the order FormatRunId
// writes them; the version and variant bits are set as a GUID source sets them.
RunIdGuid RandomRunIdGuid(const std::uint8_t (&bytes)[16]);

// Two characters per byte, at most 16 bytes; an odd last character is
// ignored. Digits and letters of either case; other characters are not
// rejected and give arbitrary nibbles.
taf::JceBytes HexToBytes(const std::string& text);
