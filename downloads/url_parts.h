#pragma once
// How the launcher splits an address into host, port and path. "http://" and
// "https://" are recognised without regard to letter case; an address without
// a scheme is taken as host and path.
#include <string>

namespace brisklet {

std::string UrlHost(const std::string& url);  // lower case, without the port
int UrlPort(const std::string& url);          // 80 (443 for https) when none is given
std::string UrlPath(const std::string& url);  // from the first "/" after the host, query kept; "/" when none
bool UrlIsHttps(const std::string& url);

// The address as the HTTP client is given it: scheme, host, port and path.
std::string UrlForClient(const std::string& url);

}  // namespace brisklet
