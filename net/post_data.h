// CPublicFunction::PostData: the install report's way to the report server.
#pragma once

#include <string>

namespace CPublicFunction {

// POSTs body as application/octet-stream; two attempts 1000 ms apart.
bool PostData(const std::string& url, const std::string& body, std::string& response);

}  // namespace CPublicFunction
