// libcurl's one-time start, without the environment's say over TLS.
#pragma once

namespace net {

// Removes from the process environment the values that would change what
// libcurl or OpenSSL trust or where they put secrets (the TLS key log, CA
// files and folders, configuration files, engines and modules), then
// initialises libcurl and OpenSSL with it. The installer runs elevated with
// the user's environment, so none of those may count. Once per process;
// every libcurl use calls it first, since libcurl opens SSLKEYLOGFILE while
// it initialises.
void InitCurlOnce();

}  // namespace net
