# The Windows builds' tests and scripts run the publisher's tool on the Linux
# host, so each Windows build tree that builds tests builds it natively too:
# this same source tree configured for the host compiler with only what the
# tool needs (LANQI_PUBLISH_TOOL_ONLY), in <build>/host. Its output is logged
# under <build>/lanqi_host_publish-prefix and shown only when it fails.

include(ExternalProject)

# The system's compilers, not the toolchain file's.
find_program(LANQI_HOST_CC NAMES cc gcc clang NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(LANQI_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(LANQI_HOST_JOBS 4 CACHE STRING "Parallel jobs of the host tool's build inside a Windows build")

set(LANQI_HOST_DIR ${CMAKE_BINARY_DIR}/host)
set(LANQI_PUBLISH_TOOL ${LANQI_HOST_DIR}/tools/publish/lanqi-publish)
set(LANQI_PUBLISH_TOOL_TARGET lanqi_host_publish)
ExternalProject_Add(lanqi_host_publish
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${LANQI_HOST_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
             -DCMAKE_C_COMPILER=${LANQI_HOST_CC}
             -DCMAKE_CXX_COMPILER=${LANQI_HOST_CXX}
             -DLANQI_BUILD_TESTS=OFF
             -DLANQI_PUBLISH_TOOL_ONLY=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${LANQI_HOST_DIR} --target lanqi-publish --parallel ${LANQI_HOST_JOBS}
  # The inner build knows what changed; asking it costs a fraction of a second.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${LANQI_PUBLISH_TOOL}
  INSTALL_COMMAND ""
  LOG_CONFIGURE ON
  LOG_BUILD ON
  LOG_OUTPUT_ON_FAILURE ON)
