# The publisher's public keys compiled into the installer: with them, it takes
# update.cfg only when update.cfg.sig is a valid signature by one of them
# (trust/README.md). Public halves only; a private key never enters a build.

set(LANQI_UPDATE_PUBLIC_KEYS "" CACHE STRING
    "PEM files of the publisher's ECDSA P-256 public keys, a ;-list of at most 4; empty: update.cfg is taken unsigned")
option(LANQI_UPDATE_TEST_KEYS
       "Test builds: make key pairs in <build>/update-keys and compile in the public halves of test-1 and test-2" OFF)

set(LANQI_UPDATE_KEY_DIR ${CMAKE_BINARY_DIR}/update-keys)
set(_keys ${LANQI_UPDATE_PUBLIC_KEYS})
if(LANQI_UPDATE_TEST_KEYS AND NOT _keys)
  # test-1 signs, test-2 stands for the next key of a rotation, other is a key
  # the build does not hold. Made once; a new build folder gets new ones.
  find_program(LANQI_OPENSSL_TOOL openssl REQUIRED)
  file(MAKE_DIRECTORY ${LANQI_UPDATE_KEY_DIR})
  foreach(_name test-1 test-2 other)
    set(_private ${LANQI_UPDATE_KEY_DIR}/${_name}.key.pem)
    if(NOT EXISTS ${_private})
      execute_process(COMMAND ${LANQI_OPENSSL_TOOL} genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256
                              -out ${_private}.part
                      RESULT_VARIABLE _made OUTPUT_QUIET ERROR_QUIET)
      if(NOT _made EQUAL 0)
        message(FATAL_ERROR "openssl could not make the test key ${_private}")
      endif()
      file(RENAME ${_private}.part ${_private})
    endif()
    execute_process(COMMAND ${LANQI_OPENSSL_TOOL} pkey -in ${_private} -pubout -out ${LANQI_UPDATE_KEY_DIR}/${_name}.pub.pem
                    RESULT_VARIABLE _made OUTPUT_QUIET ERROR_QUIET)
    if(NOT _made EQUAL 0)
      message(FATAL_ERROR "openssl could not write the public half of ${_private}")
    endif()
  endforeach()
  set(_keys ${LANQI_UPDATE_KEY_DIR}/test-1.pub.pem ${LANQI_UPDATE_KEY_DIR}/test-2.pub.pem)
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(LANQI_UPDATE_KEYS_SOURCE ${CMAKE_BINARY_DIR}/generated/update_keys_build.cpp)
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/update-keys.py
          ${PROJECT_SOURCE_DIR}/trust/update_keys_build.cpp.in ${LANQI_UPDATE_KEYS_SOURCE} ${_keys}
  RESULT_VARIABLE _embedded OUTPUT_VARIABLE _ids ERROR_VARIABLE _why OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _embedded EQUAL 0)
  message(FATAL_ERROR "LANQI_UPDATE_PUBLIC_KEYS: ${_why}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_keys} ${CMAKE_CURRENT_LIST_DIR}/update-keys.py ${PROJECT_SOURCE_DIR}/trust/update_keys_build.cpp.in)
if(_keys)
  set(LANQI_UPDATE_KEYS_HELD ON)
  message(STATUS "update.cfg signature: required, by key ${_ids}")
else()
  set(LANQI_UPDATE_KEYS_HELD OFF)
  message(STATUS "update.cfg signature: not checked (no LANQI_UPDATE_PUBLIC_KEYS): the installer takes update.cfg unsigned, as before")
endif()
