#include "platform/curl_library.h"

#include "platform/shared_library.h"

namespace brisklet {
namespace {

CurlLibrary open_curl() {
  CurlLibrary c{};
  void* library = open_optional_library(OptionalLibrary::curl);
  decltype(&curl_global_init) global_init = nullptr;
  const bool found =
      library && find_function(library, "curl_global_init", global_init) &&
      find_function(library, "curl_easy_init", c.easy_init) &&
      find_function(library, "curl_easy_cleanup", c.easy_cleanup) &&
      find_function(library, "curl_easy_setopt", c.easy_setopt) &&
      find_function(library, "curl_easy_getinfo", c.easy_getinfo) &&
      find_function(library, "curl_easy_strerror", c.easy_strerror) &&
      find_function(library, "curl_slist_append", c.slist_append) &&
      find_function(library, "curl_slist_free_all", c.slist_free_all) &&
      find_function(library, "curl_multi_init", c.multi_init) &&
      find_function(library, "curl_multi_cleanup", c.multi_cleanup) &&
      find_function(library, "curl_multi_setopt", c.multi_setopt) &&
      find_function(library, "curl_multi_add_handle", c.multi_add_handle) &&
      find_function(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
      find_function(library, "curl_multi_perform", c.multi_perform) &&
      find_function(library, "curl_multi_poll", c.multi_poll) &&
      find_function(library, "curl_multi_info_read", c.multi_info_read) && find_function(library, "curl_url", c.url) &&
      find_function(library, "curl_url_cleanup", c.url_cleanup) && find_function(library, "curl_url_set", c.url_set) &&
      find_function(library, "curl_url_get", c.url_get) && find_function(library, "curl_free", c.free);
  if (!found || global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return CurlLibrary{};
  c.loaded = true;
  return c;
}

}  // namespace

const CurlLibrary& curl() {
  static const CurlLibrary library = open_curl();  // thread-safe: workers may be first
  return library;
}

}  // namespace brisklet
