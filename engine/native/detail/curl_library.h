#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::native::detail {

// libcurl's entry points, opened at the first request or address check instead of linked: linking
// it loads two dozen libraries (TLS, Kerberos, LDAP, SSH...) into every start-up, some 4 MB and a
// tenth of the dynamic linker's work, for a web client the game seldom uses.
struct CurlLibrary {
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_url) url;
    decltype(&curl_url_set) urlSet;
    decltype(&curl_url_get) urlGet;
    decltype(&curl_url_cleanup) urlCleanup;
    decltype(&curl_free) free;
};

// The library, opened and initialized once (from any thread) and kept to the end; null when it
// cannot be opened, with the reason in *why when given.
const CurlLibrary* Curl(std::string* why = nullptr);

}  // namespace engine::native::detail
