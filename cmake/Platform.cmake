# Compiler flags and third-party libraries for the current target.

if(WIN32)
  add_compile_definitions(UNICODE _UNICODE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX)
  add_compile_options(-Wall -Wextra)
  # Every function and object in a section of its own, so that the link keeps
  # only what is reached (the static runtime and libraries are large). No link
  # time in the PE header: the same sources give the same executable.
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections -Wl,--no-insert-timestamp)
  include(${CMAKE_CURRENT_LIST_DIR}/DelayLoad.cmake)

  # Static libcurl (OpenSSL backend) and OpenSSL from scripts/bootstrap.
  find_library(LANQI_CURL_LIB curl PATHS ${LANQI_DEPS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
  find_library(LANQI_SSL_LIB ssl PATHS ${LANQI_DEPS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
  find_library(LANQI_CRYPTO_LIB crypto PATHS ${LANQI_DEPS_PREFIX}/lib NO_DEFAULT_PATH REQUIRED)
  find_library(LANQI_Z_LIB NAMES libz.a z REQUIRED)
  find_path(LANQI_Z_INCLUDE zlib.h REQUIRED)

  add_library(lanqi_zlib INTERFACE)
  target_include_directories(lanqi_zlib INTERFACE ${LANQI_Z_INCLUDE})
  target_link_libraries(lanqi_zlib INTERFACE ${LANQI_Z_LIB})

  # Imported archives that name what they need, so that every link line puts
  # the system libraries after them, wherever else those are linked.
  add_library(lanqi_libcrypto STATIC IMPORTED)
  set_target_properties(lanqi_libcrypto PROPERTIES IMPORTED_LOCATION ${LANQI_CRYPTO_LIB}
    INTERFACE_LINK_LIBRARIES "ws2_32;lanqi_delay_crypt32;lanqi_delay_bcrypt")
  add_library(lanqi_libssl STATIC IMPORTED)
  set_target_properties(lanqi_libssl PROPERTIES IMPORTED_LOCATION ${LANQI_SSL_LIB}
    INTERFACE_LINK_LIBRARIES lanqi_libcrypto)
  add_library(lanqi_libcurl STATIC IMPORTED)
  set_target_properties(lanqi_libcurl PROPERTIES IMPORTED_LOCATION ${LANQI_CURL_LIB}
    INTERFACE_LINK_LIBRARIES "lanqi_libssl;lanqi_libcrypto;lanqi_zlib;ws2_32;lanqi_delay_crypt32;lanqi_delay_bcrypt")
  add_library(lanqi_curl INTERFACE)
  target_include_directories(lanqi_curl INTERFACE ${LANQI_DEPS_PREFIX}/include)
  target_compile_definitions(lanqi_curl INTERFACE CURL_STATICLIB)
  target_link_libraries(lanqi_curl INTERFACE lanqi_libcurl -Wl,-Bstatic pthread)
  lanqi_delay_keep_thunks(lanqi_curl ${LANQI_CURL_LIB} ${LANQI_SSL_LIB} ${LANQI_CRYPTO_LIB})
  # OpenSSL comes with libcurl: one link line, in the order static linking needs.
  add_library(lanqi_openssl INTERFACE)
  target_link_libraries(lanqi_openssl INTERFACE lanqi_curl)
else()
  add_compile_options(-Wall -Wextra)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  endif()
  if(LANQI_BUILD_FUZZERS)
    # Coverage instrumentation for every library, so fuzz targets link them as they are.
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
  find_package(ZLIB REQUIRED)
  add_library(lanqi_zlib INTERFACE)
  target_link_libraries(lanqi_zlib INTERFACE ZLIB::ZLIB)
  # Debian's OpenSSL, for the pieces of the TLS set-up that are tested here.
  find_package(OpenSSL REQUIRED)
  add_library(lanqi_openssl INTERFACE)
  target_link_libraries(lanqi_openssl INTERFACE OpenSSL::SSL OpenSSL::Crypto)
endif()
