# Build settings: the one place where the installer's endpoints and keys are set.
# They become constants in the generated header "lanqi_settings.h". Nothing is
# read from the environment or the command line at run time.

set(LANQI_BASE_URL "https://download.lanqi.example/" CACHE STRING
    "Download server base URL (https, ends with /)")
set(LANQI_CHANNEL "GA" CACHE STRING "Build channel; GA selects the LANQI folder")
set(LANQI_PRODUCT_ID "2100" CACHE STRING "Product number written to the registry and productid.xml")
set(LANQI_REPORT_URL "https://download.lanqi.example" CACHE STRING
    "Install report endpoint (scheme and host, no path)")
set(LANQI_REPORT_APP_KEY "5f0c2a9e41b7d38c6e1f04a2b9d7c35e8a61f2d04c9b7e31" CACHE STRING
    "Report application key: 48 lower-case hex characters")
set(LANQI_PROGRAM_KEY "Lq7#vR2m!Tz9pWc" CACHE STRING
    "Key of the installed-version scrambling: 15 printable ASCII characters")
set(LANQI_RELEASE_CONFIG OFF CACHE BOOL "Shipped configuration: enforce release rules on the settings")

if(NOT LANQI_REPORT_APP_KEY MATCHES "^[0-9a-f]+$")
  message(FATAL_ERROR "LANQI_REPORT_APP_KEY must be lower-case hexadecimal")
endif()
string(LENGTH "${LANQI_REPORT_APP_KEY}" _len)
if(NOT _len EQUAL 48)
  message(FATAL_ERROR "LANQI_REPORT_APP_KEY must be 48 characters, got ${_len}")
endif()
string(LENGTH "${LANQI_PROGRAM_KEY}" _len)
if(NOT _len EQUAL 15 OR NOT LANQI_PROGRAM_KEY MATCHES "^[ -~]+$" OR LANQI_PROGRAM_KEY MATCHES "[\"\\\\]")
  message(FATAL_ERROR "LANQI_PROGRAM_KEY must be 15 printable ASCII characters without quote or backslash")
endif()
if(NOT LANQI_PRODUCT_ID MATCHES "^[0-9]+$")
  message(FATAL_ERROR "LANQI_PRODUCT_ID must be a decimal number")
endif()
if(NOT LANQI_BASE_URL MATCHES "/$")
  message(FATAL_ERROR "LANQI_BASE_URL must end with /")
endif()
if(LANQI_RELEASE_CONFIG)
  if(NOT LANQI_BASE_URL MATCHES "^https://[^/]+/")
    message(FATAL_ERROR "release builds need an https:// LANQI_BASE_URL ending with /")
  endif()
  if(NOT LANQI_REPORT_URL MATCHES "^https://")
    message(FATAL_ERROR "release builds need an https:// LANQI_REPORT_URL")
  endif()
endif()
foreach(_v LANQI_BASE_URL LANQI_CHANNEL LANQI_REPORT_URL)
  if(${_v} MATCHES "[\"\\\\]")
    message(FATAL_ERROR "${_v} must not contain quotes or backslashes")
  endif()
endforeach()

set(LANQI_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/lanqi_settings.h.in" "${LANQI_GENERATED_DIR}/lanqi_settings.h" @ONLY)
add_library(lanqi_settings INTERFACE)
target_include_directories(lanqi_settings INTERFACE "${LANQI_GENERATED_DIR}")

# Optional Authenticode signing of the installer right after it is linked
# (cmake/PostLink.cmake). Only paths go into the cache: a key's password is
# read by osslsigncode from the file named here, so no secret is written into
# the cache or the build files. Without certificate and key nothing is signed.
set(LANQI_SIGN_CERT "" CACHE FILEPATH "Code-signing certificate (PEM or DER); signs the installer together with LANQI_SIGN_KEY")
set(LANQI_SIGN_KEY "" CACHE FILEPATH "Private key of the code-signing certificate (PEM or DER)")
set(LANQI_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File whose first line is the key's password; empty for a key without one")
set(LANQI_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the signature; empty: no timestamp")

if(LANQI_SIGN_CERT OR LANQI_SIGN_KEY)
  foreach(_v LANQI_SIGN_CERT LANQI_SIGN_KEY)
    if(NOT ${_v})
      message(FATAL_ERROR "signing needs both LANQI_SIGN_CERT and LANQI_SIGN_KEY; ${_v} is empty")
    endif()
  endforeach()
  foreach(_v LANQI_SIGN_CERT LANQI_SIGN_KEY LANQI_SIGN_PASSWORD_FILE)
    if(${_v} AND NOT IS_ABSOLUTE "${${_v}}")
      message(FATAL_ERROR "${_v} must be an absolute path: ${${_v}}")
    elseif(${_v} AND NOT EXISTS "${${_v}}")
      message(FATAL_ERROR "${_v}: no such file: ${${_v}}")
    endif()
  endforeach()
  if(LANQI_SIGN_TIMESTAMP_URL AND NOT LANQI_SIGN_TIMESTAMP_URL MATCHES "^https?://[^ ]+$")
    message(FATAL_ERROR "LANQI_SIGN_TIMESTAMP_URL must be an http:// or https:// URL")
  endif()
  find_program(LANQI_OSSLSIGNCODE osslsigncode REQUIRED)
  set(LANQI_SIGNING ON)
elseif(LANQI_SIGN_PASSWORD_FILE OR LANQI_SIGN_TIMESTAMP_URL)
  message(FATAL_ERROR "LANQI_SIGN_PASSWORD_FILE and LANQI_SIGN_TIMESTAMP_URL need LANQI_SIGN_CERT and LANQI_SIGN_KEY")
else()
  set(LANQI_SIGNING OFF)
endif()
