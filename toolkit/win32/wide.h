#pragma once
// The toolkit speaks UTF-8; Windows speaks UTF-16. Every text crosses here.
#include <string>

namespace tk {

std::wstring wide(const std::string& text);
std::string narrow(const std::wstring& text);

}  // namespace tk
