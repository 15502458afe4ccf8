# Delay-load import libraries for the system DLLs that are not KnownDLLs.
#
# An elevated installer started from a Downloads folder must not let a planted
# DLL next to it be loaded. Windows takes KnownDLLs from the system directory
# whatever the search order; everything else the program imports is linked
# through these libraries instead, so the loader does not resolve it at start,
# and app/dll_safety.cpp makes the delay-load helper take it from the system
# directory on first use.
#
# lanqi_delay_import(<dll base name>) defines the INTERFACE target
# lanqi_delay_<name>. Its .def is generated from the toolchain's own import
# library (every function it exports), so no list of functions is kept here.

set(LANQI_DELAY_DIR ${CMAKE_BINARY_DIR}/delayimp)

function(lanqi_delay_import dll)
  set(target lanqi_delay_${dll})
  if(TARGET ${target})
    return()
  endif()
  execute_process(
    COMMAND ${CMAKE_C_COMPILER} -print-file-name=lib${dll}.a
    OUTPUT_VARIABLE implib OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT EXISTS "${implib}")
    message(FATAL_ERROR "no import library lib${dll}.a in the toolchain")
  endif()
  execute_process(
    COMMAND ${CMAKE_NM} -g --defined-only ${implib}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${CMAKE_NM} failed on ${implib}")
  endif()

  # Code thunks only ("T name"); data exports and static members stay with
  # the ordinary import library. i686 names carry a leading underscore and
  # their stdcall decoration, which dlltool -k removes from the imported name.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(prefix "_")
    set(kill_at -k)
  else()
    set(prefix "")
    set(kill_at "")
  endif()
  string(REGEX MATCHALL "[0-9a-fA-F]+ T ${prefix}[A-Za-z0-9_@?$]+" lines "${symbols}")
  set(def "LIBRARY ${dll}.dll\nEXPORTS\n")
  set(seen "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-fA-F]+ T ${prefix}" "" name "${line}")
    if(name MATCHES "^_" OR name IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${name})
    string(APPEND def "  ${name}\n")
  endforeach()
  if(NOT seen)
    message(FATAL_ERROR "no functions found in ${implib}")
  endif()
  set_property(GLOBAL APPEND PROPERTY LANQI_DELAY_FUNCTIONS ${seen})

  file(MAKE_DIRECTORY ${LANQI_DELAY_DIR})
  set(def_file ${LANQI_DELAY_DIR}/${dll}.def)
  file(WRITE ${def_file}.tmp "${def}")
  file(COPY_FILE ${def_file}.tmp ${def_file} ONLY_IF_DIFFERENT)
  set(lib_file ${LANQI_DELAY_DIR}/lib${dll}_delay.a)
  add_custom_command(
    OUTPUT ${lib_file}
    COMMAND ${CMAKE_DLLTOOL} ${kill_at} --input-def ${def_file} --dllname ${dll}.dll --output-delaylib ${lib_file}
    DEPENDS ${def_file}
    COMMENT "Delay-load import library for ${dll}.dll"
    VERBATIM)
  add_custom_target(${target}_implib DEPENDS ${lib_file})
  add_library(${target} INTERFACE)
  add_dependencies(${target} ${target}_implib)
  # The ordinary import library after it supplies the data symbols (GUIDs)
  # some of these libraries carry; every function is already resolved.
  target_link_libraries(${target} INTERFACE ${lib_file} ${dll})
endfunction()

foreach(dll version winhttp urlmon crypt32 bcrypt)
  lanqi_delay_import(${dll})
endforeach()

# lanqi_delay_keep_thunks(<interface target> <archive>...)
# The i686 linker drops the delay-load thunk of a function that is called only
# through its import pointer (__imp_, what a dllimport declaration such as
# wincrypt.h's makes), and leaves that pointer null: the first call jumps to
# address 0. The x86_64 linker keeps them. Every such function of a
# delay-loaded DLL that the prebuilt archives call is referenced here, which
# keeps its thunk. Our own sources see the same headers; the 32-bit lane
# (tests/win32) is what runs them.
function(lanqi_delay_keep_thunks target)
  if(NOT CMAKE_SIZEOF_VOID_P EQUAL 4)
    return()
  endif()
  get_property(functions GLOBAL PROPERTY LANQI_DELAY_FUNCTIONS)
  set(keep "")
  foreach(archive IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_NM} -u ${archive}
      OUTPUT_VARIABLE undefined ERROR_QUIET RESULT_VARIABLE nm_result)
    if(NOT nm_result EQUAL 0)
      message(FATAL_ERROR "${CMAKE_NM} failed on ${archive}")
    endif()
    string(REGEX MATCHALL "__imp__[A-Za-z0-9_@?$]+" references "${undefined}")
    foreach(reference IN LISTS references)
      string(REGEX REPLACE "^__imp__" "" name "${reference}")
      if(name IN_LIST functions AND NOT name IN_LIST keep)
        list(APPEND keep ${name})
      endif()
    endforeach()
  endforeach()
  foreach(name IN LISTS keep)
    target_link_options(${target} INTERFACE "LINKER:-u,_${name}")
  endforeach()
endfunction()
