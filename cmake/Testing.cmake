# Test registration. Labels: native (host build, sanitizers), wine (Windows
# build under 64-bit Wine), e2e (whole-program runs), fuzz (short fuzzer runs).

if(WIN32)
  # No GoogleTest is built for the Windows targets: it is compiled from its
  # sources (Debian's googletest package) with the cross compiler.
  find_path(LANQI_GOOGLETEST_SOURCE_DIR
    NAMES googletest/include/gtest/gtest.h
    PATHS /usr/src/googletest
    DOC "GoogleTest's source tree, built with the Windows test programs"
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  add_subdirectory(${LANQI_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  add_library(lanqi_gtest INTERFACE)
  target_link_libraries(lanqi_gtest INTERFACE gtest gmock gtest_main)

  # Every Windows test program runs through our Wine wrapper, in a private
  # prefix inside the build tree.
  set(LANQI_WINE_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
  # The i686 build's programs need the 32-bit half of Wine, which these
  # machines run through user-mode emulation (tests/support/i386-emulation).
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(LANQI_WINE_I386 1)
  else()
    set(LANQI_WINE_I386 0)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/tests/support/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
  # Runs the test servers (tests/support/test_server.py); standard library only.
  find_program(LANQI_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_library(lanqi_gtest INTERFACE)
  target_link_libraries(lanqi_gtest INTERFACE GTest::gtest GTest::gmock GTest::gtest_main)
endif()

# lanqi_add_test(<name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#                [PORTABLE] [WINDOWS_ONLY] [SERVER [SERVER_ARGS <args...>]] [TIMEOUT <s>])
# PORTABLE tests build for the host (label native) and for Windows (label wine).
# Other tests build only for Windows. On Windows one ctest entry runs the whole
# program: every Wine start costs about a second.
# SERVER (Windows only) runs the program under tests/support/test_server.py,
# which starts the HTTP/HTTPS test servers on the loopback interface for the
# length of the run and passes their ports in the environment; SERVER_ARGS go
# to test_server.py (e.g. --https-port 47443 for the settings' fixed URLs).
function(lanqi_add_test name)
  cmake_parse_arguments(T "PORTABLE;SERVER" "TIMEOUT" "SOURCES;LIBS;LABELS;SERVER_ARGS" ${ARGN})
  if(NOT WIN32 AND NOT T_PORTABLE)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} lanqi_gtest)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(WIN32)
    if(T_SERVER)
      add_test(NAME ${name}
        COMMAND ${LANQI_PYTHON} ${PROJECT_SOURCE_DIR}/tests/support/test_server.py run
                --certs ${CMAKE_BINARY_DIR}/test-ca ${T_SERVER_ARGS}
                -- ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}> --gtest_color=no)
    else()
      add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "wine;${T_LABELS}" TIMEOUT ${T_TIMEOUT}
      ENVIRONMENT "LANQI_SOURCE_DIR=${PROJECT_SOURCE_DIR};LANQI_BINARY_DIR=${CMAKE_BINARY_DIR}")
  else()
    gtest_discover_tests(${name}
      PROPERTIES LABELS "native;${T_LABELS}" TIMEOUT ${T_TIMEOUT}
                 ENVIRONMENT "LANQI_SOURCE_DIR=${PROJECT_SOURCE_DIR};LANQI_BINARY_DIR=${CMAKE_BINARY_DIR}")
  endif()
endfunction()

if(WIN32)
  # lanqi_test_skin(<target> <zip> [EXTRA_DIRS <dirs...>] [GENERATED <files...>])
  # Packs skin/ plus the test layouts of the extra folders (and generated
  # files, laid under test/) into <zip>, for a test program's "ZIPRES" 129.
  function(lanqi_test_skin target zip)
    cmake_parse_arguments(S "" "" "EXTRA_DIRS;GENERATED" ${ARGN})
    get_filename_component(stage ${zip} NAME_WE)
    set(stage ${CMAKE_CURRENT_BINARY_DIR}/${stage})
    get_filename_component(zip_dir ${zip} DIRECTORY)
    set(copies)
    set(deps)
    foreach(dir ${S_EXTRA_DIRS})
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy_directory ${dir} ${stage})
      file(GLOB_RECURSE extra CONFIGURE_DEPENDS ${dir}/*)
      list(APPEND deps ${extra})
    endforeach()
    foreach(file ${S_GENERATED})
      list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${file} ${stage}/test/)
      list(APPEND deps ${file})
    endforeach()
    file(GLOB_RECURSE skin CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/skin/*)
    add_custom_command(
      OUTPUT ${zip}
      COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage} ${zip}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${zip_dir} ${stage}/test
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/skin ${stage}
      ${copies}
      COMMAND ${CMAKE_COMMAND} -E chdir ${stage} ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- .
      DEPENDS ${skin} ${deps}
      VERBATIM)
    add_custom_target(${target}_skin DEPENDS ${zip})
    add_dependencies(${target} ${target}_skin)
  endfunction()
endif()
