# Cross-compiling for Windows with Debian's mingw-w64. The -posix compilers are
# required: the win32 thread model has no std::thread and GoogleTest needs it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${LANQI_MINGW_TRIPLE})
set(CMAKE_C_COMPILER ${LANQI_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LANQI_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LANQI_MINGW_TRIPLE}-windres)

# The cache folder of scripts/bootstrap, which LANQI_DEPS_CACHE moves.
if(DEFINED ENV{LANQI_DEPS_CACHE})
  set(_lanqi_deps_cache "$ENV{LANQI_DEPS_CACHE}")
else()
  set(_lanqi_deps_cache /var/cache/lanqi-deps)
endif()
set(LANQI_DEPS_PREFIX "${_lanqi_deps_cache}/${LANQI_MINGW_TRIPLE}/current" CACHE PATH
    "Static OpenSSL and libcurl built by scripts/bootstrap")
set(CMAKE_FIND_ROOT_PATH /usr/${LANQI_MINGW_TRIPLE} ${LANQI_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained executable: C and C++ runtimes and winpthreads inside.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
