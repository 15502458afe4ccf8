// hold-file PATH: opens PATH as a scanner or another program does, sharing
// read only (so it can be neither renamed nor deleted meanwhile), prints
// "held", and keeps it open until terminated, or for a minute at most so that
// a test that failed half-way leaves nothing behind.
#include <windows.h>

#include <cstdio>

#include "sys/handles.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: hold-file PATH\n", stderr);
    return 2;
  }
  const sys::UniqueHandle file(
      ::CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    std::fprintf(stderr, "cannot open: %lu\n", ::GetLastError());
    return 1;
  }
  std::puts("held");
  std::fflush(stdout);
  ::Sleep(60 * 1000);
  return 0;
}
