# Post-link step of the installer (see PostLink.cmake):
#   cmake -DEXE=<exe> [-DOSSLSIGNCODE=<tool> -DCERT=<cert> -DKEY=<key>
#         [-DPASSWORD_FILE=<file>] [-DTIMESTAMP_URL=<url>]] -P post-link-step.cmake
# Prints the executable's size (stripped in release builds, which link with -s).
# With CERT and KEY it signs the executable in place: Authenticode, SHA-256,
# an RFC 3161 timestamp when TIMESTAMP_URL is set. When signing fails the
# executable is deleted, so a failed build never leaves an unsigned installer
# behind that looks finished, and the next build links and signs again.
cmake_minimum_required(VERSION 3.25)

function(print_size label path)
  file(SIZE "${path}" bytes)
  math(EXPR hundredths "${bytes} * 100 / 1048576")
  math(EXPR whole "${hundredths} / 100")
  math(EXPR frac "${hundredths} % 100")
  if(frac LESS 10)
    set(frac "0${frac}")
  endif()
  get_filename_component(name "${path}" NAME)
  message(STATUS "${name}: ${label} ${bytes} bytes (${whole}.${frac} MiB)")
endfunction()

if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "post-link step: no such file: ${EXE}")
endif()
print_size("size" "${EXE}")
if(NOT CERT AND NOT KEY)
  return()
endif()
if(NOT CERT OR NOT KEY OR NOT OSSLSIGNCODE)
  message(FATAL_ERROR "post-link step: signing needs OSSLSIGNCODE, CERT and KEY")
endif()

set(command "${OSSLSIGNCODE}" sign -certs "${CERT}" -key "${KEY}" -h sha256)
if(PASSWORD_FILE)
  # Read by the tool itself: the password never reaches a command line.
  list(APPEND command -readpass "${PASSWORD_FILE}")
endif()
if(TIMESTAMP_URL)
  list(APPEND command -ts "${TIMESTAMP_URL}")
  set(stamp "timestamp from ${TIMESTAMP_URL}")
else()
  set(stamp "no timestamp")
endif()
# Without a controlling terminal and with no input: a wrong password makes
# OpenSSL ask for one on the terminal, which would stall the build.
find_program(SETSID setsid)
if(SETSID)
  list(PREPEND command "${SETSID}" -w)
endif()
set(signed "${EXE}.signed")
file(REMOVE "${signed}")
execute_process(COMMAND ${command} -in "${EXE}" -out "${signed}" INPUT_FILE /dev/null
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT EXISTS "${signed}")
  file(REMOVE "${signed}" "${EXE}")
  string(STRIP "${output}" output)
  message(FATAL_ERROR "signing ${EXE} failed (osslsigncode: ${result}); the executable was removed\n${output}")
endif()
file(RENAME "${signed}" "${EXE}")
print_size("signed (SHA-256, ${stamp})," "${EXE}")
